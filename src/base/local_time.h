#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tallowick {

// Local date and time as records store it: "YYYY-MM-DD HH:MM:SS", every field zero-padded.
std::string local_datetime_text(std::time_t when);

// The device's current offset from UTC in seconds (east positive).
std::int64_t local_utc_offset();

// The calendar date "YYYY-MM-DD" of `unix_seconds` + `offset_seconds`, read as UTC.
std::string shifted_date_text(std::int64_t unix_seconds, std::int64_t offset_seconds);

// Today's local date, "YYYY-MM-DD".
std::string local_date_today();

// The date `days` whole days after `date` (negative goes back), or nothing when `date` is not
// a valid "YYYY-MM-DD". Pure calendar arithmetic, no time zone involved.
std::optional<std::string> add_days(std::string_view date, int days);

} // namespace tallowick
