/*
 * Prints a stored event database as tab-separated text, one line per row. The file is checked for
 * existence first, then opened read-only and read whole into memory, so a failed read prints no
 * rows at all.
 */
#include "platform/sdk/EventsTool.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <filesystem>

#include "platform/sdk/EventsDatabase.h"

namespace rs {

std::string FormatEventTime(double utcSeconds) {
  double whole = std::floor(utcSeconds);
  // Rounding can reach a full second: 5.9996 gives whole 5 and lround(999.6) = 1000, which is
  // carried over to 6 and 0 and prints as "06.000". Because of the floor, the fraction is never
  // negative, even before 1970: -0.25 becomes -1 and 750.
  int millis = static_cast<int>(std::lround((utcSeconds - whole) * 1000.0));
  if (millis == 1000) {
    whole += 1.0;
    millis = 0;
  }
  const std::time_t seconds = static_cast<std::time_t>(whole);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
  return fmt::format("{}.{:03d}Z", buffer, millis);
}

int RunEventsTool(const std::string& dbPath, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::exists(dbPath, ec)) {
    err << "no events recorded yet: " << dbPath << " does not exist\n";
    return 0;
  }
  std::string error;
  auto database = EventsDatabase::OpenReadOnly(dbPath, error);
  std::vector<EventRow> rows;
  // The null test must come first, since it keeps ReadAll from running on a database that did not
  // open.
  if (database == nullptr || !database->ReadAll(rows, error)) {
    err << "rollstack events: " << error << "\n";
    return 1;
  }
  for (const EventRow& row : rows) {
    out << FormatEventTime(row.time) << '\t' << row.name << '\t';
    // Values were sent as floats: printed at float precision, 0.1 reads as 0.1, 400 as 400.
    if (row.value) out << fmt::format("{}", static_cast<float>(*row.value));
    out << '\n';
  }
  return 0;
}

}  // namespace rs
