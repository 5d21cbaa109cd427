#pragma once

#include <QString>
#include <cstdint>

namespace screens {

// The whole numbers an editor of the screens takes: what the labels print
// and the label job's 32-bit fields hold. Anything else is refused with a
// message that names the field and the range.
struct FaixaInteira {
    const char* campo;
    int64_t minimo;
    int64_t maximo;

    bool contem(double valor) const;
    // The typed text (blanks around allowed) as a number of the range;
    // otherwise shows the refusal and aborts silently.
    int64_t ler(const QString& texto) const;
    [[noreturn]] void recusar() const;
    QString mensagem() const;
};

}  // namespace screens
