#pragma once

#include <string>
#include <string_view>

namespace kerbo {

// What is wrong with a latitude or longitude as a route carries it.
enum class CoordinateFault { None, NotANumber, OutOfRange };

inline constexpr int kLatitudeLimit = 90;
inline constexpr int kLongitudeLimit = 180;

// What a number may look like. A route's: an optional sign, digits, and
// optionally a point with digits after it ("-12.345", "+7", "90.00000"; not
// "48.", ".5", "1e5", "48,1"). GPX's, its schema's decimal: an optional
// sign, digits with an optional point among or after them, at least one
// digit in all ("48.", ".5", "+.5" and "-0." too; not ".", "+", "1e5",
// "48,1").
enum class NumberRule { Route, Gpx };

// A number by `rule` that lies within -limit to limit. The whole value is
// judged, digits past any cut included, so "90.000001" is out of range.
CoordinateFault CheckCoordinate(std::string_view value, int limit, NumberRule rule = NumberRule::Route);

// Whether `value`, which CheckCoordinate accepts, is `limit` itself
// ("180", "+180.000"); "-180" is not.
bool IsUpperLimit(std::string_view value, int limit, NumberRule rule = NumberRule::Route);

// Both at once, from one reading of the value.
struct CoordinateCheck {
    CoordinateFault fault;
    bool upperLimit;
};
CoordinateCheck ExamineCoordinate(std::string_view value, int limit, NumberRule rule = NumberRule::Route);

// A fault of the coordinate `what` ("Breite", "Länge") as a note names it
// ("Breite „95.5“ liegt nicht zwischen -90 und 90"); empty for None.
// `notANumber` is the words for a value that is no number ("ist keine
// Zahl"): each kind of input has its own, as its reader knows it.
std::string CoordinateProblem(CoordinateFault fault, std::string_view value, int limit, std::string_view what,
                              std::string_view notANumber);

} // namespace kerbo
