#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// How texts typed by a user or sent by a host become parameter values. One set of
// rules for the host's text calls, the panel's typed values and the stand-in host's
// command line, so that what a check accepts is what the parameter stores. Free of
// JUCE, so that the stand-in host reads with it too.
namespace ParamText
{
// Blanks are the ASCII white space: space, tab and the line and page breaks.
inline bool isBlank (char c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline std::string_view withoutBlanks (std::string_view text) noexcept
{
    while (! text.empty() && isBlank (text.front()))
        text.remove_prefix (1);
    while (! text.empty() && isBlank (text.back()))
        text.remove_suffix (1);
    return text;
}

// The length of the plain decimal number at the start of `text` ("12", "-0.5",
// "1e3"), or 0 when there is none. No hexadecimal, no infinities, no not-a-number.
inline size_t plainNumberLength (std::string_view text) noexcept
{
    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && isDigit (text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit (text[i]); ++i)
            ++digits;
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const size_t exponentStart = j;
        while (j < text.size() && isDigit (text[j]))
            ++j;
        if (j > exponentStart)
            i = j;
    }
    return i;
}

// Whether an unsigned plain number that no double holds lies below the smallest one
// rather than above the largest: the power of ten of its first significant digit,
// exponent included, is negative.
inline bool isBelowEveryDouble (std::string_view number) noexcept
{
    // Counted up over the whole digits from the first significant one on, down over
    // the zeros of the fraction before it.
    long place = -1;
    bool significant = false, fraction = false;
    size_t i = 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i)
    {
        if (number[i] == '.')
        {
            fraction = true;
            continue;
        }
        significant = significant || number[i] != '0';
        if (! fraction && significant)
            ++place;
        else if (fraction && ! significant)
            --place;
    }
    long exponent = 0;
    bool negativeExponent = false;
    for (++i; i < number.size(); ++i)
        if (number[i] == '-')
            negativeExponent = true;
        else if (number[i] >= '0' && number[i] <= '9' && exponent < 1000000000L)
            exponent = exponent * 10 + (number[i] - '0');
    return place + (negativeExponent ? -exponent : exponent) < 0;
}

// The finite plain number at the start of `text` (blanks before it allowed) and
// what follows it, blanks trimmed; nothing when `text` does not start with one.
// Read without the process's locale, which may write a decimal comma.
inline std::optional<double> leadingPlainNumber (std::string_view text, std::string_view* rest = nullptr)
{
    text = withoutBlanks (text);
    const size_t length = plainNumberLength (text);
    if (length == 0)
        return std::nullopt;
    auto number = text.substr (0, length);
    const bool negative = number.front() == '-';
    if (number.front() == '+' || negative)
        number.remove_prefix (1);

    double value = 0.0;
    const auto read = std::from_chars (number.data(), number.data() + number.size(), value);
    if (read.ec == std::errc::result_out_of_range && isBelowEveryDouble (number))
        value = 0.0; // too small for a double: as near to it as one comes
    else if (read.ec != std::errc() || read.ptr != number.data() + number.size() || ! std::isfinite (value))
        return std::nullopt;
    if (rest != nullptr)
        *rest = withoutBlanks (text.substr (length));
    return negative ? -value : value;
}

// A plain number with nothing but blanks around it.
inline std::optional<double> readPlainNumber (std::string_view text)
{
    std::string_view rest;
    const auto value = leadingPlainNumber (text, &rest);
    if (! value.has_value() || ! rest.empty())
        return std::nullopt;
    return value;
}

// Equal but for the case of ASCII letters.
inline bool sameIgnoringCase (std::string_view a, std::string_view b) noexcept
{
    const auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower (a[i]) != lower (b[i]))
            return false;
    return true;
}

// A plain number, optionally followed by `unit` (case ignored, blank before it
// optional): "50", "50 ms" and "50ms" for a unit of "ms", never "50 dB".
inline std::optional<double> readQuantity (std::string_view text, std::string_view unit)
{
    std::string_view rest;
    const auto value = leadingPlainNumber (text, &rest);
    if (! value.has_value())
        return std::nullopt;
    unit = withoutBlanks (unit);
    if (! rest.empty() && (unit.empty() || ! sameIgnoringCase (rest, unit)))
        return std::nullopt;
    return value;
}

// The index a choice text names: a text that equals one of the choices (case
// ignored, blanks trimmed) names that choice, so "1" is the choice "1" wherever it
// stands; any other plain number is an index ("01" is index 1), whether or not
// there is a choice at it. Nothing when neither applies.
inline std::optional<double> readChoice (std::string_view text, const std::vector<std::string>& choices)
{
    const auto wanted = withoutBlanks (text);
    for (size_t i = 0; i < choices.size(); ++i)
        if (sameIgnoringCase (wanted, withoutBlanks (choices[i])))
            return (double) i;
    return readPlainNumber (text);
}
} // namespace ParamText
