#pragma once
#include <ostream>
#include <string>

namespace rs {

/// `rollstack events`: prints the design events stored in `dbPath`, one line per event in the
/// order sent: the UTC time (ISO 8601, milliseconds), the name and the value (empty when the event
/// has none), separated by tabs. A missing file means no events yet (a note on `err`, status 0).
/// Returns the exit status: 0 done, 1 the file is not an event file or cannot be read.
int RunEventsTool(const std::string& dbPath, std::ostream& out, std::ostream& err);

/// "2026-03-01T12:00:05.250Z" for UTC seconds since the Unix epoch.
std::string FormatEventTime(double utcSeconds);

}  // namespace rs
