#pragma once

/// From now on SIGINT and SIGTERM no longer end the process, but are noted, so that it can shut down in order.
void FCatchStopSignals();
bool FStopSignalReceived();
