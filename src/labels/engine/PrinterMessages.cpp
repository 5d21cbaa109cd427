#include "labels/engine/PrinterMessages.h"

#include <utility>
#include <vector>

namespace labels {

namespace {

std::vector<std::string> falhasRelatadas(const PrinterHostStatus& estado) {
    const std::pair<bool, const char*> falhas[] = {
        {estado.paperOut, "sem etiquetas (papel acabou)"},
        {estado.headOpen, "cabeça de impressão aberta"},
        {estado.ribbonOut, "sem ribbon"},
        {estado.paused, "em pausa"},
        {estado.receiveBufferFull, "memória de recepção cheia"},
        {estado.underTemperature, "temperatura abaixo do limite"},
        {estado.overTemperature, "temperatura acima do limite"},
        {estado.corruptRam, "memória corrompida"},
    };
    std::vector<std::string> relatadas;
    for (const auto& [presente, texto] : falhas) {
        if (presente)
            relatadas.emplace_back(texto);
    }
    return relatadas;
}

}  // namespace

std::string mensagemFalhasImpressora(const std::string& porta, const PrinterHostStatus& estado) {
    std::string lista;
    for (const std::string& falha : falhasRelatadas(estado))
        lista += (lista.empty() ? "" : ", ") + falha;
    return "A impressora da porta " + porta + " não pode imprimir: " + lista +
           ". Corrija e imprima a etiqueta novamente.";
}

std::string mensagemSemConfirmacao(const std::string& porta, int tempoLimiteMs) {
    return "A impressora da porta " + porta + " não confirmou a etiqueta em " +
           std::to_string(tempoLimiteMs) +
           " ms. Verifique se está ligada e recebendo dados e imprima a etiqueta novamente.";
}

std::string mensagemConexaoEncerrada(const std::string& porta) {
    return "A impressora da porta " + porta +
           " encerrou a conexão antes de confirmar a etiqueta. Imprima a etiqueta novamente.";
}

std::string mensagemConexaoReiniciada(const std::string& porta, const std::string& causa) {
    return "A conexão com a impressora da porta " + porta + " caiu (" + causa +
           ") antes de confirmar a etiqueta. Imprima a etiqueta novamente.";
}

std::string mensagemRespostaInvalida(const std::string& porta, const std::string& defeito) {
    return "A impressora da porta " + porta +
           " respondeu à consulta de estado (~HS) com um texto inválido (" + defeito +
           "). Verifique se é uma impressora ZPL ou desligue a confirmação desta porta.";
}

std::string mensagemImpressoraNaoEncontrada(const std::string& endereco, const std::string& causa) {
    return "Impressora " + endereco + " não encontrada na rede (" + causa + ").";
}

std::string mensagemSemConexao(const std::string& endereco, const std::string& causa) {
    return "Não foi possível conectar à impressora " + endereco + " (" + causa + ").";
}

std::string mensagemParouDeReceber(const std::string& porta, int tempoLimiteMs) {
    return "A impressora da porta " + porta + " parou de receber dados por " +
           std::to_string(tempoLimiteMs) + " ms.";
}

std::string mensagemEnderecoInvalido(const std::string& endereco) {
    return "Endereço de impressora inválido: " + endereco + " (use tcp://endereço[:porta]).";
}

std::string mensagemDispositivoNaoAbre(const std::string& caminho, const std::string& causa) {
    return "Não foi possível abrir \"" + caminho + "\" (" + causa + ").";
}

std::string mensagemDispositivoNaoGrava(const std::string& caminho, const std::string& causa) {
    return "Não foi possível gravar em \"" + caminho + "\" (" + causa + ").";
}

std::string mensagemDispositivoNaoFecha(const std::string& caminho, const std::string& causa) {
    return "Não foi possível fechar \"" + caminho + "\" (" + causa + ").";
}

std::string mensagemDispositivoParado(const std::string& caminho, int tempoLimiteMs) {
    return "\"" + caminho + "\" parou de receber dados por " + std::to_string(tempoLimiteMs) +
           " ms.";
}

std::string mensagemPortaNaoMapeada(const std::string& arquivoConfiguracao) {
    return "A porta não é um dispositivo, uma impressora de rede nem um arquivo existente. "
           "Mapeie-a na seção [devices] do arquivo de configuração " +
           arquivoConfiguracao + " (por exemplo LPT1=/dev/usb/lp0 ou LPT1=tcp://10.0.0.7:9100).";
}

std::string mensagemPortaPausada(const std::string& porta, const std::string& motivo) {
    return "A impressora da porta " + porta + " não imprimiu a etiqueta:\r" + motivo +
           "\r\rA fila desta porta está parada: as etiquetas seguintes aguardam. Abra a fila de "
           "impressão para repeti-las ou cancelá-las.";
}

}  // namespace labels
