#pragma once
// A colour of three doubles 0..1, made from percentages 0..100.

struct GeColor {
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;

    GeColor() = default;
    GeColor(double red_percent, double green_percent, double blue_percent)
        : r(red_percent * 0.01), g(green_percent * 0.01), b(blue_percent * 0.01)
    {}
    bool operator==(const GeColor&) const = default;
};
