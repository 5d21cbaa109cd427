#include "labels/engine/PaginaCodigoLegado.h"

#include <iconv.h>
#include <cerrno>
#include <functional>

#include "db/Exceptions.h"
#include "labels/engine/PrinterSettings.h"

namespace labels {

namespace {

using SubstituirInvalido = std::function<std::string(unsigned char byte)>;

std::string paginaCodigo() {
    return printerSettings()->printFileCodePage.toStdString();
}

class Conversor {
public:
    Conversor(const std::string& para, const std::string& de)
        : handle_(::iconv_open(para.c_str(), de.c_str())) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw db::GeneralError("Página de código desconhecida: " + de + " -> " + para);
    }
    ~Conversor() { ::iconv_close(handle_); }
    Conversor(const Conversor&) = delete;
    Conversor& operator=(const Conversor&) = delete;

    // Converts everything; an input byte iconv refuses is replaced and skipped.
    std::string converter(const std::string& entrada, const SubstituirInvalido& substituir) {
        std::string saida;
        char buffer[4096];
        char* origem = const_cast<char*>(entrada.data());
        size_t restante = entrada.size();
        while (restante > 0) {
            char* destino = buffer;
            size_t livre = sizeof buffer;
            const size_t resultado = ::iconv(handle_, &origem, &restante, &destino, &livre);
            saida.append(buffer, destino);
            if (resultado != static_cast<size_t>(-1) || errno == E2BIG)
                continue;
            saida += substituir(static_cast<unsigned char>(*origem));
            ++origem;
            --restante;
            ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return saida;
    }

private:
    iconv_t handle_;
};

std::string caractereDoMesmoNumero(unsigned char byte) {
    if (byte < 0x80)
        return std::string(1, static_cast<char>(byte));
    return {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
}

}  // namespace

std::string paraPaginaCodigoLegado(const std::string& utf8) {
    Conversor conversor(paginaCodigo() + "//TRANSLIT", "UTF-8");
    return conversor.converter(utf8, [](unsigned char) { return std::string("?"); });
}

std::string dePaginaCodigoLegado(const std::string& bytes) {
    Conversor conversor("UTF-8", paginaCodigo());
    return conversor.converter(bytes, caractereDoMesmoNumero);
}

}  // namespace labels
