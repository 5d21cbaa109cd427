#pragma once

#include <QString>

namespace errors {

// The error sound of the standard message window: the deployment setting
// "errorSoundFile", else "Erro.wav" in the user's data folder (the Windows
// plants used "c:\work\Erro.wav").
QString errorSoundFile();

}  // namespace errors
