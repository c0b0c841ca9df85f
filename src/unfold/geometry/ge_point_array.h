#pragma once
// The growable point list every Ge algorithm passes around, with the
// point-set operations of the model, and the index array of the unfold
// engine. Element access is bounds-checked: GetAt throws std::out_of_range
// and SetAt refuses, so a bad index never reads or writes past the storage.

#include <cstddef>
#include <functional>
#include <vector>

#include "unfold/geometry/ge_point4.h"

class SPAposition;

class GePointArray {
public:
    GePointArray() = default;
    explicit GePointArray(const std::vector<SPAposition>& positions);

    void RemoveAll() { points_.clear(); }
    void Add(const GePoint4& p) { points_.push_back(p); }
    void Append(const GePointArray& other);
    void AppendReversed(const GePointArray& other);
    // False, nothing written, for an index outside the array.
    bool SetAt(const GePoint4& p, int index);
    int GetSize() const { return static_cast<int>(points_.size()); }
    bool IsEmpty() const { return points_.empty(); }
    GePoint4 GetAt(int index) const { return points_.at(static_cast<std::size_t>(index)); }
    const GePoint4& operator[](int index) const { return points_.at(static_cast<std::size_t>(index)); }
    const std::vector<GePoint4>& Points() const { return points_; }
    void Reserve(int n) { points_.reserve(static_cast<std::size_t>(n > 0 ? n : 0)); }

    // Each point that equals no point kept before it, in order.
    GePointArray RemoveDuplicates(double tol) const;
    // Only the points that equal no other point of the array.
    GePointArray GetUniquePoints(double tol) const;
    // The points ordered by key, rising. Keys within tol of each other tie and
    // keep their order in the array: each point is ranked by the number of
    // points whose key lies below its own by more than tol, so every point
    // is kept, however many share a place.
    GePointArray OrderedBy(const std::function<double(const GePoint4&)>& key, double tol) const;
    // Every point, as a vector from the origin, within tol of the first.
    bool AreDirectionsAligned(double tol) const;
    int Find(const GePoint4& p, double tol) const;
    int FindLast(const GePoint4& p, double tol, int& count) const;
    // Every point times the matrix (weight 0); z set to 0 with flatten_z.
    void Transform(const class GeMatrix4& m, bool flatten_z);
    std::vector<SPAposition> ToPositions() const;

    // Shape tests on the sequence (collinearity, chord deviation, arc fit).
    bool IsCollinear(double tol) const;
    bool GetChordDeviation(double tol, double& maximum) const;
    bool FitArc(GePoint4& start, GePoint4& middle, GePoint4& end, bool& full, double tol) const;

private:
    std::vector<GePoint4> points_;
};

class GeIndexArray {
public:
    void Add(unsigned int value) { values_.push_back(value); }
    int GetSize() const { return static_cast<int>(values_.size()); }
    unsigned int GetAt(int index) const { return values_.at(static_cast<std::size_t>(index)); }
    bool SetAt(int index, unsigned int value);
    bool RemoveAt(int index);
    void RemoveAll() { values_.clear(); }
    bool Contains(unsigned int value) const;

private:
    std::vector<unsigned int> values_;
};
