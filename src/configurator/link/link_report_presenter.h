#pragma once
// The one place where what the link and the live data report becomes a modal box, with the report's
// exact text. The box opens while the exchange or the run that failed waits, as the user expects of a
// failed command.

class Log;
class TRXTX;

void PresentLinkReports(TRXTX& link);
void PresentLogReports(Log& log);
