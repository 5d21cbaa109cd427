#pragma once

#include <string>
#include <vector>

namespace labels {

// The print file of one field-list label in the private print folder:
// "etiqueta_" + box number, or that name with the date and time when an
// earlier file is in the way. The name is reserved by creating the file
// exclusively. Only a file this label wrote completely is ever output; a
// file it reserved and never wrote is removed when it goes.
class ArquivoImpressaoEtiqueta {
public:
    ArquivoImpressaoEtiqueta() = default;
    ~ArquivoImpressaoEtiqueta();
    ArquivoImpressaoEtiqueta(const ArquivoImpressaoEtiqueta&) = delete;
    ArquivoImpressaoEtiqueta& operator=(const ArquivoImpressaoEtiqueta&) = delete;

    // Raises the silent abort when every name is taken; the path is then the
    // earlier file's, which stays untouched.
    void reservar(const std::string& numeroCaixa);
    // Each line followed by CR LF, in the legacy code page.
    void escrever(const std::vector<std::string>& linhas);
    void fechar();
    // Removes the file when this label reserved it and it is not half-written.
    void excluir();

    const std::string& caminho() const { return caminho_; }
    bool completo() const { return estado_ == Estado::Completo; }

private:
    enum class Estado { Nenhum, Antigo, Reservado, Escrevendo, Escrito, Completo };

    bool criarExclusivo(const std::string& caminho);
    void gravarTudo(const std::string& bytes);

    std::string caminho_;
    int descritor_ = -1;
    Estado estado_ = Estado::Nenhum;
};

// The box number as it may stand in a file name: path separators and
// characters a file name cannot hold become "_".
std::string numeroCaixaParaNomeArquivo(const std::string& numeroCaixa);

}  // namespace labels
