#include "labels/engine/PastaImpressao.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <cerrno>
#include <cstring>

#include "db/Exceptions.h"

namespace labels {

namespace {

[[noreturn]] void pastaRecusada(const std::string& pasta, const std::string& motivo) {
    throw db::GeneralError("Pasta de impressão \"" + pasta + "\" " + motivo);
}

void conferirPrivada(const std::string& pasta) {
    struct stat info {};
    if (::lstat(pasta.c_str(), &info) != 0)
        pastaRecusada(pasta, std::string("inacessível: ") + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        pastaRecusada(pasta, "não é uma pasta.");
    if (info.st_uid != ::geteuid())
        pastaRecusada(pasta, "pertence a outro usuário.");
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(pasta.c_str(), S_IRWXU) != 0)
        pastaRecusada(pasta, "não pode ser reservada ao usuário.");
}

}  // namespace

std::filesystem::path pastaImpressao() {
    const std::string pasta =
        QDir::tempPath().toStdString() + "/VORNA-" + std::to_string(::geteuid());
    if (::mkdir(pasta.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        pastaRecusada(pasta, std::string("não pode ser criada: ") + std::strerror(errno));
    conferirPrivada(pasta);
    return pasta;
}

}  // namespace labels
