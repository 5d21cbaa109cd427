#pragma once

#include <QString>

namespace screens {

// The default printer port of "PORT.INI": the first line from its 8th
// character on (the first seven are the line's label), trimmed. Empty when
// the file is missing or its first line is too short.
QString lerPortaPadrao(const QString& path = QStringLiteral("PORT.INI"));

}  // namespace screens
