#pragma once

/// What the dedicated server has to tell whoever runs it: its start, each player who joins or leaves, the end of each
/// game, and every failure with its reason. A line goes to standard error, where the terminal that started the
/// server shows it, and to the trace log, whatever the trace level, so that the log holds the same story. A line
/// ends with a line feed.
[[gnu::format(printf, 1, 2)]] void IServerReport(const char* format, ...);
