// The program. For now it opens the demo connection named by the start-up
// parameter string and says what it opened.
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ui/aplicacion.h"

#include <QApplication>
#include <QRegularExpression>
#include <cstdio>

namespace {

QString Valor(const QString& parametros, const QString& nombre) {
    const QRegularExpression re(QRegularExpression::escape(nombre) + QStringLiteral("\\s*=\\s*([^;]*);"),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(parametros);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString parametros = ui::app().LineaComandos();
    QString servidor = Valor(parametros, QStringLiteral("@Server"));
    if (servidor.contains(QLatin1Char('/'))) servidor = servidor.section(QLatin1Char('/'), 1);
    servidor = servidor.section(QLatin1Char(':'), 0, 0);
    const QString base = Valor(parametros, QStringLiteral("@DbName"));

    ado::Connection cnn;
    const QString cadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =%2;UId=;Pwd=;").arg(servidor, base);
    if (!cnn.Open(cadena)) {
        const ado::Error& e = cnn.errors().Item(0);
        std::fprintf(stderr, "No se pudo abrir la base %s en %s: %s\n", qPrintable(base),
                     qPrintable(servidor), qPrintable(e.Description));
        return 1;
    }
    ado::Recordset rs;
    qint64 filas = -1;
    if (rs.Open(QStringLiteral("SELECT COUNT(*) AS filas FROM ss_auditoria"), cnn))
        filas = rs.Valor(QStringLiteral("filas")).toLongLong();
    std::printf("Conectado a %s (%s, motor %s): %lld filas de auditoría.\n", qPrintable(base),
                qPrintable(servidor), qPrintable(cnn.Motor()), static_cast<long long>(filas));
    return 0;
}
