// Task lines of a voucher, or the diary entries of one task: "TA" rows.
#include "printdata/tareas_diarios.h"

#include "printdata/contexto.h"
#include "printdata/lecturas.h"
#include "printdata/secciones.h"

#include "platform/kit/texto.h"
#include "startup/configuracion.h"
#include "startup/formato.h"
#include "platform/ui/textos.h"

#include <cmath>

namespace printdata {

namespace {

// The absolute value is padded to two digits and the sign put in front. Worked example: -5 gives
// "-05" and 125 gives "125".
QString DosDigitos(qint64 n) {
    const QString d = QString::number(std::llabs(n)).rightJustified(2, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + d : d;
}

// PR and OT (trimmed, any case) get the to-be-done title; every other type gets the done title.
QString Titulo(const QString& tc) {
    const QString t = tc.trimmed();
    if (ui::IgualSinMayusculas(t, QStringLiteral("PR")) || ui::IgualSinMayusculas(t, QStringLiteral("OT")))
        return QStringLiteral("Detalles de Tareas a Realizar");
    return QStringLiteral("Detalles de Tareas Realizadas");
}

// The hours column: blanks on work orders when amounts are hidden there.
QString Horas(const Contexto& c, const QString& minutos) {
    // Six blanks keep the column width when amounts are hidden on an OT.
    if (c.sinImportes && ui::IgualSinMayusculas(c.cpte.tc.trimmed(), QStringLiteral("OT"))) return QString(6, QLatin1Char(' '));
    qint64 h = 0, m = 0;
    // h and m are filled by the call but not used here.
    return FormatoMinutos(kit::Texto().TextoAMoneda(minutos), h, m);
}

QString Dinero(const ado::Recordset& rs, const QString& campo) {
    return startup::FmtMoneda(TextoCampo(rs, campo), startup::kDecimalesConfigurados, false);
}

// Only these two RTF header forms count, found anywhere in the trimmed text and in any case.
bool EsTextoRico(const QString& texto) {
    const QString t = texto.trimmed();
    return t.contains(QLatin1String("{\\rtf1\\ansi"), Qt::CaseInsensitive) ||
           t.contains(QLatin1String("{\\rtf1\\fbidis"), Qt::CaseInsensitive);
}

// Builds one TA row from the context's row template but does not write it; the caller inserts it.
FilaTrabajo FilaTarea(const Contexto& c, const QString& tarea, const QString& texto, const QString& col3,
                      const QString& horas, const QString& c5, const QString& c6, const QString& c7) {
    FilaTrabajo f = c.Fila();
    f.Texto(QStringLiteral("Tipo"), QStringLiteral("TA"))
        .Texto(QStringLiteral("Columna1"), tarea)
        .Texto(QStringLiteral("Columna2"), texto)
        .Texto(QStringLiteral("Columna3"), col3)
        .Texto(QStringLiteral("Columna4"), horas)
        .Texto(QStringLiteral("Columna5"), c5)
        .Texto(QStringLiteral("Columna6"), c6)
        .Texto(QStringLiteral("Columna7"), c7);
    return f;
}

QString CondicionTarea(const Contexto& c) {
    // With no task given, the views are filtered by the voucher alone.
    return c.idTarea.isEmpty() ? QString() : QStringLiteral(" and idtarea = ") + LiteralTexto(c.idTarea);
}

void Diarios(Contexto& c) {
    // Diary entries are listed only for one given task.
    if (c.idTarea.isEmpty()) return;
    ado::Recordset rs;
    const bool hay = AbrirLectura(QStringLiteral("SELECT * FROM V_MV_DIARIOS ") + c.cpte.filtro + CondicionTarea(c) +
                                      QStringLiteral(" ORDER BY ID "),
                                  rs);
    // A closed recordset writes no title. A read that is open but reported as failed still writes
    // the title and then no rows, because the loop also tests hay.
    if (rs.State() == ado::adStateClosed) return;
    BloqueTitulo(c, Titulo(c.cpte.tc));
    kit::Texto t;
    for (; hay && !rs.Eof() && !c.Abortado(); rs.MoveNext()) {
        const QString descripcion = TextoCampo(rs, QStringLiteral("Descripcion")).trimmed();
        const QString observaciones = TextoCampo(rs, QStringLiteral("Observaciones"));
        // Non-blank observations, after cleaning, are joined to the description under an RTF
        // header; otherwise the bare description is used.
        const QString texto = t.TextoLimpio(observaciones.trimmed()).isEmpty()
                                  ? descripcion
                                  : QStringLiteral("{\\rtf1\\ansi ") + descripcion + QStringLiteral("\r\n ") +
                                        observaciones;
        // Diary rows carry zero in the three amount columns.
        const QString cero = QStringLiteral("0");
        c.Insertar(FilaTarea(c, TextoCampo(rs, QStringLiteral("IDTAREA")).trimmed(), texto, QStringLiteral(" "),
                             Horas(c, TextoCampo(rs, QStringLiteral("Minutos"))), cero, cero, cero));
    }
}

}  // namespace

// With separator "." the result is decimal hours to two places and horas and minutos stay as
// passed. Worked examples: 90 minutes gives "1.50" and 30 gives ".50". With any other separator
// the minutes are rounded to a whole number and split, e.g. 125 gives "02:05".
QString FormatoMinutos(double cantidad, qint64& horas, qint64& minutos, bool forzar) {
    QString separador = startup::Cfg(QStringLiteral("SeparadorHora"));
    // forzar, or a blank SeparadorHora setting, gives ":".
    if (forzar || separador.trimmed().isEmpty()) separador = QStringLiteral(":");
    if (separador == QLatin1String(".")) {
        QString texto = QString::number(std::fabs(cantidad / 60.0), 'f', 2);
        if (texto.startsWith(QLatin1String("0."))) texto.remove(0, 1);
        // A negative amount gets a minus sign unless it rounds to ".00".
        return (cantidad < 0 && texto != QLatin1String(".00") ? QStringLiteral("-") : QString()) + texto;
    }
    // std::nearbyint under the default rounding mode rounds halves to even, so 90.5 minutes counts
    // as 90.
    const qint64 total = static_cast<qint64>(std::nearbyint(cantidad));
    horas = total / 60;
    minutos = total % 60;
    return DosDigitos(horas) + separador + DosDigitos(minutos);
}

QString ReemplazaEscapesRTF(QString& texto) {
    // Each listed text is replaced in order, in any case, and the argument itself is changed in
    // place as well as returned.
    static const char* const kEscapes[][2] = {{"\\e1", "á"}, {"\\e9", "é"}, {"\\ed", "í"}, {"\\f3", "ó"}, {"ú", "u"}};
    for (const auto& e : kEscapes)
        texto.replace(QString::fromUtf8(e[0]), QString::fromUtf8(e[1]), Qt::CaseInsensitive);
    return texto;
}

// Task lines come first. When AbrirLectura reports no task list, the diary entries of the given
// task are listed instead.
void SeccionTareas(Contexto& c) {
    ado::Recordset rs;
    if (!AbrirLectura(QStringLiteral("SELECT * FROM V_MV_CPTETAREAS  ") + c.cpte.filtro + CondicionTarea(c) +
                          QStringLiteral(" ORDER BY ID "),
                      rs)) {
        Diarios(c);
        return;
    }
    BloqueTitulo(c, Titulo(c.cpte.tc));
    const QString cero = QStringLiteral("0");
    // The loop stops early once the context reports an abort. Each task row shows ValorHora, Total
    // and ValorHora_s_iva in currency form with the configured decimals.
    for (; !rs.Eof() && !c.Abortado(); rs.MoveNext()) {
        const QString tarea = TextoCampo(rs, QStringLiteral("IDTAREA")).trimmed();
        const bool escrita = c.Insertar(FilaTarea(c, tarea, TextoCampo(rs, QStringLiteral("Descripcion")).trimmed(),
                                                  QStringLiteral(" "), Horas(c, TextoCampo(rs, QStringLiteral("Horas"))),
                                                  Dinero(rs, QStringLiteral("ValorHora")),
                                                  Dinero(rs, QStringLiteral("Total")),
                                                  Dinero(rs, QStringLiteral("ValorHora_s_iva"))));
        // An additional text gets its own row only when its task row was written and the text is
        // rich text; plain additional text is not printed.
        QString adicional = TextoCampo(rs, QStringLiteral("descripcionadicional"));
        // The rich text follows its own line, as stored but for its accents.
        if (escrita && EsTextoRico(adicional))
            c.Insertar(FilaTarea(c, tarea, ReemplazaEscapesRTF(adicional), QStringLiteral(""), cero, cero, cero, cero));
    }
}

}  // namespace printdata
