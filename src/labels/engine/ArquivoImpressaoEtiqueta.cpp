#include "labels/engine/ArquivoImpressaoEtiqueta.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDateTime>
#include <cerrno>
#include <cstring>

#include "db/Exceptions.h"
#include "labels/engine/PaginaCodigoLegado.h"
#include "labels/engine/PastaImpressao.h"

namespace labels {

namespace {

constexpr int kTentativasComDataHora = 11;

std::string sufixoDataHora() {
    return QDateTime::currentDateTime().toString("ddMMyy_HH_mm_ss").toStdString();
}

bool cabeEmNomeArquivo(unsigned char c) {
    return c >= 0x20 && c != 0x7f && std::strchr("/\\:*?\"<>|", c) == nullptr;
}

[[noreturn]] void falhaArquivo(const std::string& caminho, int erro) {
    throw db::GeneralError("Problemas ao gravar o arquivo de impressão \"" + caminho +
                           "\": " + std::strerror(erro));
}

}  // namespace

std::string numeroCaixaParaNomeArquivo(const std::string& numeroCaixa) {
    std::string nome = numeroCaixa;
    for (char& c : nome) {
        if (!cabeEmNomeArquivo(static_cast<unsigned char>(c)))
            c = '_';
    }
    return nome;
}

ArquivoImpressaoEtiqueta::~ArquivoImpressaoEtiqueta() {
    if (descritor_ >= 0)
        ::close(descritor_);
    if (estado_ == Estado::Reservado)
        ::unlink(caminho_.c_str());
}

void ArquivoImpressaoEtiqueta::reservar(const std::string& numeroCaixa) {
    const std::string base =
        (pastaImpressao() / ("etiqueta_" + numeroCaixaParaNomeArquivo(numeroCaixa))).string();
    if (criarExclusivo(base))
        return;
    std::string nome = base;
    for (int tentativa = 0; tentativa < kTentativasComDataHora; ++tentativa) {
        nome = base + sufixoDataHora();
        if (criarExclusivo(nome))
            return;
    }
    caminho_ = nome;
    estado_ = Estado::Antigo;
    throw db::Abort();
}

bool ArquivoImpressaoEtiqueta::criarExclusivo(const std::string& caminho) {
    const int descritor =
        ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descritor < 0) {
        if (errno == EEXIST)
            return false;
        falhaArquivo(caminho, errno);
    }
    descritor_ = descritor;
    caminho_ = caminho;
    estado_ = Estado::Reservado;
    return true;
}

void ArquivoImpressaoEtiqueta::escrever(const std::vector<std::string>& linhas) {
    estado_ = Estado::Escrevendo;
    std::string bytes;
    for (const std::string& linha : linhas)
        bytes += paraPaginaCodigoLegado(linha) + "\r\n";
    gravarTudo(bytes);
    estado_ = Estado::Escrito;
}

void ArquivoImpressaoEtiqueta::gravarTudo(const std::string& bytes) {
    size_t gravados = 0;
    while (gravados < bytes.size()) {
        const ssize_t n = ::write(descritor_, bytes.data() + gravados, bytes.size() - gravados);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            falhaArquivo(caminho_, errno);
        gravados += static_cast<size_t>(n);
    }
}

void ArquivoImpressaoEtiqueta::fechar() {
    const int descritor = descritor_;
    descritor_ = -1;
    if (::close(descritor) != 0)
        falhaArquivo(caminho_, errno);
    estado_ = Estado::Completo;
}

void ArquivoImpressaoEtiqueta::excluir() {
    if (estado_ != Estado::Reservado && estado_ != Estado::Completo)
        return;
    if (descritor_ >= 0) {
        ::close(descritor_);
        descritor_ = -1;
    }
    ::unlink(caminho_.c_str());
    estado_ = Estado::Nenhum;
}

}  // namespace labels
