#include "base/local_time.h"

#include <chrono>

#include <fmt/core.h>

namespace tallowick {

namespace {

std::string date_text(std::chrono::year_month_day date)
{
    return fmt::format("{:04d}-{:02d}-{:02d}", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

} // namespace

std::string local_datetime_text(std::time_t when)
{
    std::tm local {};
    if (!localtime_r(&when, &local))
        return {};
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, n);
}

std::int64_t local_utc_offset()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (!localtime_r(&now, &local))
        return 0;
    return local.tm_gmtoff;
}

std::string shifted_date_text(std::int64_t unix_seconds, std::int64_t offset_seconds)
{
    using namespace std::chrono;
    const sys_seconds when { seconds { unix_seconds + offset_seconds } };
    return date_text(year_month_day { floor<days>(when) });
}

std::string local_date_today()
{
    const std::time_t now = std::time(nullptr);
    return shifted_date_text(now, local_utc_offset());
}

std::optional<std::string> add_days(std::string_view date, int days_to_add)
{
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return std::nullopt;
    int fields[3] = { 0, 0, 0 };
    const std::size_t starts[3] = { 0, 5, 8 };
    const std::size_t lengths[3] = { 4, 2, 2 };
    for (int f = 0; f < 3; ++f)
        for (std::size_t i = 0; i < lengths[f]; ++i) {
            const char c = date[starts[f] + i];
            if (c < '0' || c > '9')
                return std::nullopt;
            fields[f] = fields[f] * 10 + (c - '0');
        }
    using namespace std::chrono;
    const year_month_day parsed { year { fields[0] }, month { static_cast<unsigned>(fields[1]) },
        day { static_cast<unsigned>(fields[2]) } };
    if (!parsed.ok())
        return std::nullopt;
    return date_text(year_month_day { sys_days { parsed } + days { days_to_add } });
}

} // namespace tallowick
