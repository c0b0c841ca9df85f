#pragma once
// Operations on lists of positions (hole centres and the like) for the
// flat-pattern exports: removing near duplicates, sorting by X then Y,
// searching and counting. Distances are compared strictly: a position
// exactly tol away is not near.

#include <vector>

#include "platform/kernel/math/spa_position.h"

// Keeps, in order, each position at tol or farther from every position kept
// before it.
void remove_duplicate_points(std::vector<SPAposition>& positions, double tol);

// Reorders by X ascending and, among positions whose X differ by less than
// 1e-8, by Y ascending (also compared with 1e-8). Every position stays in
// the list exactly once; positions equal in X and Y keep their order.
void sort_points_xy(std::vector<SPAposition>& positions);

// Index of the first position closer than tol to p; -1 when none.
int find_point_index(const std::vector<SPAposition>& positions, const SPAposition& p, double tol);
// Number of positions equal to p by the kernel's position equality.
int count_equal_positions(const std::vector<SPAposition>& positions, const SPAposition& p);
// Number of positions closer than tol to p.
int count_near_positions(const std::vector<SPAposition>& positions, const SPAposition& p, double tol);
// Of the positions closer than tol to p only the first stays; the others
// and the order are kept.
void keep_first_near_position(std::vector<SPAposition>& positions, const SPAposition& p, double tol);
