#pragma once

namespace plugin {

// True when the local clock is within 3 hours (0.125 day, inclusive) of the
// server's; both are day counts.
bool relogioAceito(double local, double servidor);

// The local date and time as a day count.
double agoraLocal();

}  // namespace plugin
