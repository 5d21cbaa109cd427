#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QString>
#include <cerrno>
#include <memory>

#include "labels/engine/DeliveryRecord.h"
#include "labels/engine/PaginaCodigoLegado.h"
#include "labels/engine/PortChannel.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"
#include "labels/engine/TextJobChannel.h"
#include "labels/zpl/U_EtiquetaZPL.h"

namespace labels {

namespace {

constexpr int kFonteMensagem = 20;
constexpr const char* kQuebraLinha = "\r\n";

void mostrarFalha(TGeraEtiquetaTesteira& job, const std::string& mensagem) {
    job.mensagemSincronizada = mensagem;
    job.tamanhoFonteMsg = kFonteMensagem;
    job.disparaSomErro = true;
    job.mostrarMensagemSincronizada();
}

bool arquivoExiste(const std::string& arquivo) {
    struct stat info {};
    return ::stat(arquivo.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool nomeInutilizavel(int erro) {
    return erro == ENAMETOOLONG || erro == ELOOP || erro == ENOTDIR || erro == ENOENT;
}

// The lines of the file joined, without their line breaks; a failure shows
// its message and leaves the content read so far.
std::string lerLinhasJuntas(TGeraEtiquetaTesteira& job, const std::string& arquivo) {
    const std::string entreAspas = "\"" + arquivo + "\"!";
    const int descritor = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (descritor < 0) {
        mostrarFalha(job, nomeInutilizavel(errno)
                              ? "Problemas ao acessar o arquivo de impressão " + entreAspas
                              : "Problemas ao ler o arquivo de impressão " + entreAspas);
        return {};
    }
    std::string conteudo;
    char buffer[8192];
    for (;;) {
        const ssize_t lidos = ::read(descritor, buffer, sizeof buffer);
        if (lidos < 0 && errno == EINTR)
            continue;
        if (lidos < 0)
            mostrarFalha(job, "Problemas ao ler o arquivo de impressão " + entreAspas);
        if (lidos <= 0)
            break;
        for (ssize_t i = 0; i < lidos; ++i) {
            if (buffer[i] != '\r' && buffer[i] != '\n')
                conteudo += buffer[i];
        }
    }
    ::close(descritor);
    return conteudo;
}

bool eCanalTexto(const std::string& porta) {
    return porta == "TSPRN" || porta == "PRN";
}

std::string comCausa(const std::string& mensagem, const std::exception& causa) {
    return mensagem + "\r" + causa.what();
}

void enviarConteudo(TGeraEtiquetaTesteira& job, const std::string& conteudo,
                    const std::string& porta) {
    std::unique_ptr<OutputChannel> canal;
    std::string dados;
    try {
        if (QString::fromStdString(porta).toUpper() == "GENERIC") {
            imprimirSpoolerRaw(porta, dePaginaCodigoLegado(conteudo));
            return;
        }
        if (eCanalTexto(porta)) {
            canal = std::make_unique<TextJobChannel>();
            dados = dePaginaCodigoLegado(conteudo) + kQuebraLinha;
        } else {
            canal = portChannel(porta);
            dados = conteudo + kQuebraLinha;
        }
    } catch (const std::exception& causa) {
        mostrarFalha(job, comCausa(mensagemConexaoPorta(porta), causa));
        return;
    }
    try {
        canal->open();
    } catch (const std::exception& causa) {
        mostrarFalha(job,
                     comCausa("Problemas ao abrir a porta " + porta + " da impressora !", causa));
        return;
    }
    try {
        canal->write(dados);
    } catch (const std::exception& causa) {
        // Dropped unclosed: a printer that lost the label has nothing to confirm.
        mostrarFalha(job, comCausa("Problemas ao enviar dados para a impressora !", causa));
        return;
    }
    try {
        DeliveryRecord::anotar(canal->close());
    } catch (const std::exception& causa) {
        mostrarFalha(job, comCausa("Problemas ao fechar a conexão com a impressora !", causa));
    }
}

}  // namespace

bool TGeraEtiquetaTesteira::imprimirArquivoPorta(const std::string& arquivo,
                                                 const std::string& porta) {
    disparaSomErro = false;
    if (!arquivoExiste(arquivo)) {
        disparaSomErro = true;
        return true;
    }
    const std::string conteudo = lerLinhasJuntas(*this, arquivo);
    if (conteudo.empty())
        return disparaSomErro;
    // A file that could not be read whole would print a truncated label.
    if (disparaSomErro)
        return true;
    enviarConteudo(*this, conteudo, porta);
    return disparaSomErro;
}

}  // namespace labels
