#pragma once

namespace plugin {

// Returns once every queued and running label job has finished. The
// user-interface thread keeps handling events meanwhile, so a job waiting on
// a step handed over to it (a message window, a status bar) can finish.
void aguardarTrabalhosEtiqueta();

}  // namespace plugin
