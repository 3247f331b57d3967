// Users, the settings that depend on today, the saved views of the audit
// program and the rows of this workstation.
#include "demo/datos_demo.h"
#include "demo/sql_demo.h"

#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"

#include <QStringList>

namespace demo {

namespace {

// One row of TA_USUARIOS plus what the demo keeps of that user. clave is encoded before it is
// stored, while equipo and peso are not stored but go into c.usuarios.
struct UsuarioFijo {
    const char* nombre;
    const char* clave;
    const char* sistema;
    int administrador;
    const char* unegocio;
    int verproforma;
    const char* clasepusa;
    const char* grupo;
    const char* equipo;
    int peso;  // share of the activity; 0: the user does not work in the demo
};

// The support user works rarely; CARLOS belongs to another program of the suite.
constexpr UsuarioFijo kUsuarios[] = {
    {"ADMINISTRADOR", "admin", "kr517tx", 1, "   1", 1, "1,2,3", "ADMIN", "PC-ADMIN", 14},
    {"ANA", "ana", "ZOVI", 0, "   2", 0, "1", "VENTAS", "PC-VENTAS01", 30},
    {"O'BRIEN", "obrien", "kr517tx", 0, "", 0, "1,2", "TESORERIA", "PC-CAJA01", 20},
    {"MARTA", "marta", "kr517tx", 0, "   1", 1, "1, 2 ,5", "VENTAS", "PC-VENTAS02", 20},
    {"CARLOS", "carlos", "PALVEN", 0, "   1", 0, "", "DEPOSITO", "PC-DEPOSITO", 15},
    {"SUPERVISOR QUORVEX JQ", "soporte", "kr517tx", 1, "   1", 1, "", "ADMIN", "SOPORTE-REMOTO", 1},
};

// One saved view of the audit program. It is turned both into the tagged VALORAUX text and into
// the body of an SQL view.
struct VistaDemo {
    QString nombre;
    QStringList campos;
    QList<QStringList> criterios;  // field, operator words, value, connector
    QString orden;
    bool descendente = false;
    QString grupo;
    QString comentario;
    bool favorita = false;
};

// Joins the parts of each criterion, and joins the order field to its direction.
const QChar kSeparador(0x00A6);  // "¦"
const QString kFinLinea = QStringLiteral("\r\n");

// The eleven ss_auditoria columns that every view in Vistas shows, in this order.
QStringList CamposAuditoria() {
    return {QStringLiteral("fechaHora"), QStringLiteral("Usuario"),       QStringLiteral("Equipo"),
            QStringLiteral("Programa"),  QStringLiteral("Ventana"),       QStringLiteral("Accion"),
            QStringLiteral("TC"),        QStringLiteral("IdComprobante"), QStringLiteral("Descripcion"),
            QStringLiteral("Importe"),   QStringLiteral("menu")};
}

// Three views, and only the first is marked favourite. Their order sets the change dates that
// CargarVistasGuardadas gives them.
QVector<VistaDemo> Vistas() {
    VistaDemo completa;
    completa.nombre = QStringLiteral("Completa");
    completa.campos = CamposAuditoria();
    completa.orden = QStringLiteral("fechaHora");
    completa.descendente = true;
    completa.comentario = QStringLiteral("Todas las acciones registradas");
    completa.favorita = true;

    VistaDemo altas;
    altas.nombre = QStringLiteral("Altas y bajas");
    altas.campos = CamposAuditoria();
    altas.criterios = {
        {QStringLiteral("Accion"), QStringLiteral("Igual a"), QStringLiteral("Alta"), QStringLiteral(" O ")},
        {QStringLiteral("Accion"), QStringLiteral("Igual a"), QStringLiteral("Baja"), QString()}};
    altas.orden = QStringLiteral("fechaHora");
    altas.grupo = QStringLiteral("Usuario");

    VistaDemo facturas;
    facturas.nombre = QStringLiteral("Facturas ANA");
    facturas.campos = CamposAuditoria();
    facturas.criterios = {
        {QStringLiteral("Usuario"), QStringLiteral("Igual a"), QStringLiteral("ANA"), QStringLiteral(" Y ")},
        {QStringLiteral("TC"), QStringLiteral("Contiene"), QStringLiteral("FC"), QString()}};
    facturas.orden = QStringLiteral("Importe");
    facturas.descendente = true;
    facturas.comentario = QStringLiteral("Facturas cargadas por Ana");
    return {completa, altas, facturas};
}

// The tagged text the view designer stores in VALORAUX.
QString ValorAux(const VistaDemo& v, const QDateTime& cambio, const QString& usuario) {
    QString t = QStringLiteral("@A") + QStringLiteral("ss_auditoria") + kFinLinea;
    for (const QString& c : v.campos) t += QStringLiteral("@C") + c + kFinLinea;
    // For example, {"Accion", "Igual a", "Alta", " O "} becomes "@FAccion¦Igual a¦Alta¦ O ".
    for (const QStringList& f : v.criterios) t += QStringLiteral("@F") + f.join(kSeparador) + kFinLinea;
    if (!v.orden.isEmpty())
        t += QStringLiteral("@O") + v.orden + kSeparador +
             (v.descendente ? QStringLiteral("desc") : QStringLiteral("asc"));
    t += QStringLiteral("@D") + QStringLiteral("NO") + kFinLinea;
    if (!v.grupo.isEmpty()) t += QStringLiteral("@G") + v.grupo;
    t += QStringLiteral("@I") + QStringLiteral("Ultimo cambio: ") +
         cambio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + kFinLinea + QStringLiteral("usuario: ") + usuario +
         kFinLinea;
    t += QStringLiteral("@Y") + v.comentario + kFinLinea;
    return t;
}

// The SELECT the designer writes into the view's SQL view.
QString CuerpoVista(const VistaDemo& v) {
    // Tracing "Facturas ANA": the eleven fields are joined by " , ", then " from ss_auditoria ",
    // then " where  ", then " Usuario = " with ANA as TextoSql renders it, then " AND ", then " TC
    // like " with %FC%, and it ends with two spaces, one space and a line end.
    QString s = QStringLiteral("SELECT ");
    for (int i = 0; i < v.campos.size(); ++i)
        s += v.campos[i] + (i + 1 < v.campos.size() ? QStringLiteral(" , ") : QStringLiteral(" "));
    s += QStringLiteral(" from ss_auditoria ") + kFinLinea;
    if (v.criterios.isEmpty()) {
        s += QStringLiteral("  ");
    } else {
        s += QStringLiteral(" where  ");
        for (int i = 0; i < v.criterios.size(); ++i) {
            const QStringList& f = v.criterios[i];
            // "Contiene" becomes like, with the value wrapped in %. Every other operator word
            // becomes =.
            const bool contiene = f[1] == QLatin1String("Contiene");
            s += QLatin1Char(' ') + f[0] + (contiene ? QStringLiteral(" like ") : QStringLiteral(" = "));
            s += TextoSql(contiene ? QLatin1Char('%') + f[2] + QLatin1Char('%') : f[2]);
            // The last criterion's connector is ignored. Y becomes AND, O becomes OR, and anything
            // else becomes two spaces.
            const QString y = i + 1 < v.criterios.size() ? f[3].trimmed() : QString();
            s += y == QLatin1String("Y")   ? QStringLiteral(" AND ")
                 : y == QLatin1String("O") ? QStringLiteral(" OR ")
                                           : QStringLiteral("  ");
        }
        s += QLatin1Char(' ');
    }
    return s + kFinLinea;
}

}  // namespace

// Writes each fixed user plus one nameless row, and rebuilds c.usuarios from the users whose peso
// is above 0. CargarRegistros reads that list to find each user's machine.
bool CargarUsuarios(ContextoDemo& c) {
    const kit::Texto texto;
    Lote lote(c.cnn, QStringLiteral("TA_USUARIOS"),
              {QStringLiteral("NOMBRE"), QStringLiteral("SISTEMA"), QStringLiteral("Password"),
               QStringLiteral("Administrador"), QStringLiteral("UNegocio"), QStringLiteral("verproforma"),
               QStringLiteral("clasepusa"), QStringLiteral("Grupo")});
    // The list is cleared first, so loading again does not duplicate it.
    c.usuarios.clear();
    for (const UsuarioFijo& u : kUsuarios) {
        const QString nombre = QString::fromUtf8(u.nombre);
        // The stored password is kit::Texto::CodificarClave applied to clave, not clave itself.
        lote.Agregar({TextoSql(nombre), TextoSql(QString::fromUtf8(u.sistema)),
                      TextoSql(texto.CodificarClave(QString::fromUtf8(u.clave))), EnteroSql(u.administrador),
                      TextoSql(QString::fromUtf8(u.unegocio)), EnteroSql(u.verproforma),
                      TextoSql(QString::fromUtf8(u.clasepusa)), TextoSql(QString::fromUtf8(u.grupo))});
        if (u.peso > 0) c.usuarios.append({nombre, QString::fromUtf8(u.equipo), u.peso});
    }
    // A row without a name, as old installations of the suite have.
    lote.Agregar({NuloSql(), TextoSql(QStringLiteral("kr517tx")), NuloSql(), EnteroSql(0), NuloSql(), EnteroSql(0),
                  NuloSql(), NuloSql()});
    if (!lote.Terminar()) {
        c.error = lote.Error();
        return false;
    }
    return true;
}

// Writes settings that follow c.ahora, all in group GENERAL, with dates as dd/MM/yyyy. PERIODO is
// the year, FECHAOPERHASTA and [FECHA HASTA] are today, and [FECHA DESDE] is January 1 of the same
// year.
bool CargarConfiguracionVariable(ContextoDemo& c) {
    const QDate hoy = c.ahora.date();
    Lote lote(
        c.cnn, QStringLiteral("TA_CONFIGURACION"),
        {QStringLiteral("CLAVE"), QStringLiteral("VALOR"), QStringLiteral("GRUPO"), QStringLiteral("POLITICANEGOCIO")});
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QList<QPair<QString, QString>> filas = {
        {QStringLiteral("PERIODO"), QString::number(hoy.year())},
        {QStringLiteral("FECHAOPERHASTA"), hoy.toString(formato)},
        {QStringLiteral("[FECHA DESDE]"), QDate(hoy.year(), 1, 1).toString(formato)},
        {QStringLiteral("[FECHA HASTA]"), hoy.toString(formato)},
    };
    for (const auto& f : filas)
        lote.Agregar({TextoSql(f.first), TextoSql(f.second), TextoSql(QStringLiteral("GENERAL")), EnteroSql(0)});
    if (!lote.Terminar()) {
        c.error = lote.Error();
        return false;
    }
    return true;
}

// For each view it writes a CC_ row holding its VALORAUX, adds a CC_FAV_ row when the view is a
// favourite, and creates the SQL view. The views are created inside the loop, while the
// configuration rows go in at Terminar after all of them.
bool CargarVistasGuardadas(ContextoDemo& c) {
    Lote lote(c.cnn, QStringLiteral("TA_CONFIGURACION"),
              {QStringLiteral("CLAVE"), QStringLiteral("VALOR"), QStringLiteral("VALORAUX"),
               QStringLiteral("POLITICANEGOCIO"), QStringLiteral("GRUPO")});
    const QString programa = ProgramaAuditoria();
    int orden = 0;
    for (const VistaDemo& v : Vistas()) {
        // orden values 0, 1 and 2 give 30, 23 and 16 days before c.ahora, each less one hour.
        const QDateTime cambio = c.ahora.addDays(-30 + 7 * orden++).addSecs(-3600);
        lote.Agregar({TextoSql(QStringLiteral("CC_") + v.nombre), TextoSql(programa),
                      TextoSql(ValorAux(v, cambio, QStringLiteral("ADMINISTRADOR"))), EnteroSql(0),
                      TextoSql(QStringLiteral("TPV"))});
        if (v.favorita)
            lote.Agregar({TextoSql(QStringLiteral("CC_FAV_") + v.nombre), TextoSql(programa), NuloSql(), EnteroSql(0),
                          TextoSql(QStringLiteral("TPV"))});
        // Spaces are removed, so "Altas y bajas" appears as "Altasybajas" in the view name.
        QString nombreVista = QStringLiteral("VTP_") + programa + QLatin1Char('_') + v.nombre;
        nombreVista.remove(QLatin1Char(' '));
        // On failure c.error holds a message naming the view, and the function returns before
        // Terminar.
        if (!Ejecutar(
                c.cnn,
                QStringLiteral("CREATE VIEW [") + nombreVista + QStringLiteral("] AS ") + kFinLinea + CuerpoVista(v),
                QStringLiteral("No se pudo crear la vista %1").arg(nombreVista), &c.error))
            return false;
    }
    if (!lote.Terminar()) {
        c.error = lote.Error();
        return false;
    }
    return true;
}

// Keys its rows to the machine running the demo, as machine name|system user. It writes a report
// row under that key with |FC-B added, pointing to layout FC-B. It also writes a print setting for
// type "  FC" letter B: printer PDF, one copy, 40 lines, default destination PANTALLA.
bool CargarPuesto(ContextoDemo& c) {
    const kit::Sistema sistema;
    const QString puesto = sistema.NombreEquipo() + QLatin1Char('|') + sistema.UsuarioEquipo();
    if (!Ejecutar(c.cnn,
                  QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES (%1, "
                                 "'FC-B', '', '', '')")
                      .arg(TextoSql(puesto + QStringLiteral("|FC-B"))),
                  QStringLiteral("No se pudo escribir el informe del puesto"), &c.error))
        return false;
    // The second insert's result is the function's result, and it runs only when the first insert
    // succeeds.
    return Ejecutar(
        c.cnn,
        QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, Impresora, CantCopias, CantLineas, "
                       "DestinoDefault) VALUES ('  FC', 'B', %1, 'PDF', 1, 40, 'PANTALLA')")
            .arg(TextoSql(puesto)),
        QStringLiteral("No se pudo escribir la impresora del puesto"), &c.error);
}

}  // namespace demo
