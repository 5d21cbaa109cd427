#include <cups/ipp.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "labels/engine/Printers.h"
#include "labels/engine/SpoolerJob.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"

namespace labels {

namespace {

constexpr int kFonteMensagem = 9;
constexpr int kImpressoraNaoEncontrada = IPP_STATUS_ERROR_NOT_FOUND;

void mostrarFalha(TGeraEtiquetaTesteira& job, const std::string& mensagem) {
    job.mensagemSincronizada = mensagem;
    job.tamanhoFonteMsg = kFonteMensagem;
    job.disparaSomErro = true;
    job.mostrarMensagemSincronizada();
}

// The spooler's code and, after it, what really went wrong.
std::string comCodigo(const std::string& mensagem, const SpoolerError& erro) {
    return mensagem + "\r\rCódigo Técnico do Erro => " + std::to_string(erro.code()) + "\r" +
           erro.what();
}

int codigoNaoNulo(int codigo) {
    return codigo != 0 ? codigo : 1;
}

const std::string kImpressoraNaoLocalizada =
    "Impressora Padrão não localizada !\rCaso não exista impressora Padrão Instale uma ou use "
    "impressão diretamente para porta da Impressora selecionando por exemplo a porta \"LPT1\"!";

// The print file's bytes, unchanged.
std::string lerArquivo(const std::string& arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    if (!entrada)
        throw SpoolerError("Cannot open " + arquivo + ": " + std::strerror(errno), errno);
    std::ostringstream bytes;
    bytes << entrada.rdbuf();
    if (entrada.bad())
        throw SpoolerError("Cannot read " + arquivo + ": " + std::strerror(errno), errno);
    return bytes.str();
}

std::string nomeDocumento(const std::string& arquivo) {
    const size_t barra = arquivo.find_last_of('/');
    return barra == std::string::npos ? arquivo : arquivo.substr(barra + 1);
}

}  // namespace

int TGeraEtiquetaTesteira::imprimirArquivoSpooler(const std::string& arquivo,
                                                  const std::string& impressora) {
    std::string nome;
    try {
        nome = impressora.empty() ? currentPrinter() : impressora;
        if (!printerInstalled(nome)) {
            mostrarFalha(*this, kImpressoraNaoLocalizada);
            return kImpressoraNaoEncontrada;
        }
    } catch (const db::GeneralError& erro) {
        // A spooler that cannot say which printers it has has none to offer.
        mostrarFalha(*this, kImpressoraNaoLocalizada + "\r\r" + erro.what());
        return kImpressoraNaoEncontrada;
    }
    std::unique_ptr<SpoolerJob> job;
    try {
        job = std::make_unique<SpoolerJob>(nome, nomeDocumento(arquivo));
    } catch (const SpoolerError& erro) {
        mostrarFalha(*this,
                     comCodigo("Problemas ao adicionar a impressão na fila de Impressão!", erro));
        return codigoNaoNulo(erro.code());
    }
    try {
        const std::string bytes = lerArquivo(arquivo);
        job->startDocument(SpoolerJob::kRaw);
        job->write(bytes);
    } catch (const SpoolerError& erro) {
        mostrarFalha(*this, comCodigo("Problemas ao transferir dados da impressão para fila de "
                                      "Impressão!",
                                      erro));
        return codigoNaoNulo(erro.code());
    }
    try {
        job->finish();
    } catch (const SpoolerError& erro) {
        mostrarFalha(*this,
                     comCodigo("Problemas ao escalonar impressão na fila de Impressão!", erro));
        return codigoNaoNulo(erro.code());
    }
    return 0;
}

}  // namespace labels
