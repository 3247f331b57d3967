// Hostile names, criterion values and hand-written queries typed into the
// view designer: each is refused with a clear message or saved and run with
// its meaning unchanged, never executed as SQL of its own.
#include "audit/apoyo_disenador.h"
#include "audit/fh_ocx.h"
#include "grid/vq_db_grid.h"

#include <QCheckBox>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using audit::FrmFiltrosVentana;

// One row of ss_auditoria as read in SetUp; importe stays a QVariant so the criterion cases can
// drop null amounts before comparing numbers.
struct FilaAuditoria {
    QString usuario, descripcion;
    QVariant importe;
};

// Opens the start-up window's date range from 01/01/2000 to the test's reference date, then copies
// every row of ss_auditoria so each case can count its expected rows in C++ and compare them with
// the grid.
class DisenadorHostil : public prueba::DisenadorEnDemo {
protected:
    void SetUp() override {
        DisenadorEnDemo::SetUp();
        const QDate ref = prueba::EntornoPrueba::Referencia().date();
        ventana->FhOcx1->txtFechas(0)->setText(QStringLiteral("01/01/2000"));
        ventana->FhOcx1->txtFechas(1)->setText(ref.toString(QStringLiteral("dd/MM/yyyy")));
        // Called by hand so the range typed into the two boxes is applied as if the first box had
        // lost focus.
        ventana->FhOcx1->txtFechas_LostFocus(0);
        // Kept as the count's text; ExpectTablaIntacta compares against it after each case to show
        // no hostile input added or removed rows.
        filasAntes = Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria")).value(0);
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT Usuario, Descripcion, Importe FROM ss_auditoria"), rs);
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext())
            filas.append({rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2)});
        // With no rows every expected count would be zero, and the grid comparisons would pass
        // whatever the designer ran.
        ASSERT_FALSE(filas.isEmpty());
    }
    // The rows the condition keeps, counted here rather than by the database.
    qint64 Cuenta(const std::function<bool(const FilaAuditoria&)>& condicion) const {
        // count_if's difference type widens to qint64; callers compare it with
        // VqDbGrid1->TotalRegistros().
        return std::count_if(filas.begin(), filas.end(), condicion);
    }
    // Texts compare as the server's collation: case and trailing blanks ignored.
    static bool IgualTexto(QString a, QString b) {
        while (a.endsWith(QLatin1Char(' '))) a.chop(1);
        while (b.endsWith(QLatin1Char(' '))) b.chop(1);
        // Only trailing blanks are dropped, leading ones still count: "ana  " equals "ANA", but "
        // ana" does not.
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
    void ExpectTablaIntacta() {
        EXPECT_EQ(Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria")).value(0), filasAntes);
    }

    QString filasAntes;
    QList<FilaAuditoria> filas;
};

// Each name is pasted into the name box and saved with "&Grabar y Ejecutar"; refused names must
// leave the dialog open with the name still in it, while accepted ones are saved with no
// criterion, so the grid shows every row.
TEST_F(DisenadorHostil, NombresDeVista) {
    const QString soloLetras = QString::fromUtf8("El nombre de la vista sólo puede tener letras, números, espacios y \"_\".");
    struct Caso {
        QString nombre;
        QString aviso;   // empty: saved
    } casos[] = {
        {QStringLiteral("O'Neil"), soloLetras},
        {QStringLiteral("x]y"), soloLetras},
        {QStringLiteral("v;DROP TABLE ss_auditoria"), soloLetras},
        {QStringLiteral("n--c"), soloLetras},
        {QStringLiteral("a\"b"), soloLetras},
        {QString(10000, QLatin1Char('x')), QStringLiteral("El nombre de la vista es demasiado largo")},
        {QStringLiteral("GO"), QString()},
        {QStringLiteral("SELECT 1 FROM ss_auditoria"), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.left(40).toStdString());
        entorno().Dialogos().preguntas.clear();
        QString nombreTrasGrabar;
        bool visibleTrasEjecutar = false;
        guion = [&](FrmFiltrosVentana& v) {
            v.cboFiltros->setFocus();
            v.cboFiltros->lineEdit()->insert(c.nombre);   // pasted
            // A FocusOut sent by hand runs the check made on leaving the name box, the first of
            // the two warnings counted for refused names.
            QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(v.cboFiltros, &sale);
            v.CmdEjecutar->click();
            visibleTrasEjecutar = v.isVisible();
            nombreTrasGrabar = v.cboFiltros->currentText();
            if (v.isVisible()) {
                // "&Grabar" stays unavailable under the refused name: never confirmed.
                EXPECT_FALSE(v.cmdOK->isEnabled());
                // click() on a disabled button does nothing; Cancel then closes the dialog so
                // ImgConfig_Click can return.
                v.cmdOK->click();
                v.cmdCancel->click();
            }
        };
        ventana->ImgConfig_Click();
        ExpectTablaIntacta();
        // LiteralTexto quotes the key, so names such as O'Neil reach the count query as one
        // literal.
        const QString clave = QStringLiteral("CC_") + c.nombre;
        const QStringList guardada = Columna(QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE = ") +
                                             audit::LiteralTexto(clave));
        if (c.aviso.isEmpty()) {
            EXPECT_EQ(guardada, QStringList{QStringLiteral("1")});
            EXPECT_FALSE(visibleTrasEjecutar);
            // No criterion was set, so the grid must hold as many rows as the copy made in SetUp.
            EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(), filas.size());
            // The closing confirmation is expected only after "&Grabar", not after "&Grabar y
            // Ejecutar".
            EXPECT_EQ(Preguntas(QStringLiteral("Grabado correctamente")), 0);
        } else {
            EXPECT_EQ(guardada, QStringList{QStringLiteral("0")});
            // Two warnings: one from the FocusOut sent inside the script, one from the refused
            // save.
            EXPECT_EQ(Preguntas(c.aviso), 2);   // on leaving the name box and at the save
            EXPECT_EQ(Preguntas(QStringLiteral("Grabado correctamente")), 0);
            // The dialog stays with the work in it.
            EXPECT_TRUE(visibleTrasEjecutar);
            EXPECT_EQ(nombreTrasGrabar, c.nombre);
        }
    }
}

// Each case adds one criterion to a view named "Hostil" and runs it; an accepted value must filter
// exactly as its C++ condition does, while a refused one leaves the criterion grid empty after one
// warning.
TEST_F(DisenadorHostil, ValoresDeCriterios) {
    struct Caso {
        const char* campo;
        const char* operador;
        QString valor;
        QString aviso;   // empty: saved and run
        std::function<bool(const FilaAuditoria&)> condicion;
    };
    // Compares as the server's collation does, through IgualTexto, so the expected count matches
    // an equality test in SQL.
    auto igualUsuario = [](const QString& v) {
        return [v](const FilaAuditoria& f) { return IgualTexto(f.usuario, v); };
    };
    auto contieneDescripcion = [](const QString& v) {
        return [v](const FilaAuditoria& f) { return f.descripcion.contains(v, Qt::CaseInsensitive); };
    };
    // Built from kSeparadorVista, the same separator the rejected value in the next cases
    // contains.
    const QString arroba = QStringLiteral("El valor no puede contener \"@\" ni \"") + audit::kSeparadorVista +
                           QStringLiteral("\".");
    const QString numero = QString::fromUtf8("El valor debe ser un número.");
    const QString largo(10000, QLatin1Char('z'));
    const Caso casos[] = {
        {"Usuario", "Igual a", QStringLiteral("O'BRIEN"), {}, igualUsuario(QStringLiteral("O'BRIEN"))},
        {"Usuario", "Igual a", QStringLiteral("x]y"), {}, igualUsuario(QStringLiteral("x]y"))},
        {"Usuario", "Igual a", QStringLiteral("GO"), {}, igualUsuario(QStringLiteral("GO"))},
        {"Usuario", "Igual a", largo, {}, igualUsuario(largo)},
        {"Usuario", "Es distinto a", QStringLiteral("' OR '1'='1"), {},
         [](const FilaAuditoria& f) { return !f.usuario.isNull() && !IgualTexto(f.usuario, "' OR '1'='1"); }},
        {"Descripcion", "Contiene", QStringLiteral("'; DELETE FROM ss_auditoria; --"), {},
         contieneDescripcion(QStringLiteral("'; DELETE FROM ss_auditoria; --"))},
        {"Descripcion", "Contiene", QStringLiteral("del"), {}, contieneDescripcion(QStringLiteral("del"))},
        {"Importe", "Es mayor que", QStringLiteral("12,5"), {},
         [](const FilaAuditoria& f) { return f.importe.isValid() && !f.importe.isNull() && f.importe.toDouble() > 12.5; }},
        {"Usuario", "Igual a", QStringLiteral("a@b"), arroba, {}},
        {"Usuario", "Igual a", QStringLiteral("a") + audit::kSeparadorVista + QStringLiteral("b"), arroba, {}},
        {"Importe", "Igual a", QStringLiteral("12abc"), numero, {}},
        {"Importe", "Igual a", QStringLiteral("1; DROP TABLE ss_auditoria"), numero, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.left(40).toStdString());
        entorno().Dialogos().preguntas.clear();
        // Starts at -1 so a script that never reached the criterion fails both branches of the
        // check below.
        int filasGrilla = -1;
        guion = [&](FrmFiltrosVentana& v) {
            Nombrar(v, QStringLiteral("Hostil"));
            Pestana(v, 2);
            ASSERT_EQ(v.SSTab1->currentIndex(), 2);
            Criterio(v, QString::fromLatin1(c.campo), QString::fromLatin1(c.operador), c.valor);
            // Read before the save: 1 row means Criterio accepted the value, 0 means it was
            // refused.
            filasGrilla = v.Filtros->wndReportControl->rowCount();
            v.CmdEjecutar->click();
        };
        ventana->ImgConfig_Click();
        ExpectTablaIntacta();
        if (c.aviso.isEmpty()) {
            EXPECT_EQ(filasGrilla, 1);
            // Refused cases carry an empty condition; calling it would throw, which is why only
            // this branch counts.
            EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(), Cuenta(c.condicion));
        } else {
            EXPECT_EQ(filasGrilla, 0);
            EXPECT_EQ(Preguntas(c.aviso), 1);
        }
    }
}

// Hand-written queries under "Consulta avanzada": a refused query must keep the dialog open and
// store nothing until it is mended, while an accepted one runs with its text read as written.
TEST_F(DisenadorHostil, ConsultasAvanzadas) {
    struct Caso {
        QString consulta;
        QString aviso;   // empty: saved and run
        std::function<bool(const FilaAuditoria&)> condicion;
    };
    const QString largo(10000, QLatin1Char('z'));
    const Caso casos[] = {
        {QStringLiteral("SELECT * FROM ss_auditoria; DELETE FROM ss_auditoria"),
         QStringLiteral("La consulta avanzada no puede contener \";\" fuera de los textos."), {}},
        {QStringLiteral("SELECT * FROM ss_auditoria\nGO\nDELETE FROM ss_auditoria"),
         QStringLiteral("La consulta avanzada no puede contener separadores de lote (GO)."), {}},
        {QStringLiteral("SELECT * FROM ss_auditoria DELETE FROM ss_auditoria"),
         QStringLiteral("La consulta avanzada no puede contener otra sentencia (DELETE)."), {}},
        // A lone surrogate in the box: the lines are read as the script runner reads them.
        {QStringLiteral("SELECT * FROM ss_auditoria -- ") + QChar(0xDC00) + QStringLiteral("\rGO\rDELETE FROM ss_auditoria"),
         QStringLiteral("La consulta avanzada no puede contener separadores de lote (GO)."), {}},
        {QStringLiteral("SELECT * FROM ss_auditoria WHERE Usuario = 'x'';DELETE FROM ss_auditoria--'"), {},
         [](const FilaAuditoria& f) { return IgualTexto(f.usuario, "x';DELETE FROM ss_auditoria--"); }},
        {QStringLiteral("SELECT * FROM ss_auditoria -- ; DROP TABLE ss_auditoria"), {},
         [](const FilaAuditoria&) { return true; }},
        {QStringLiteral("SELECT * FROM ss_auditoria WHERE Descripcion <> '") + largo + QLatin1Char('\''), {},
         [](const FilaAuditoria& f) { return !f.descripcion.isNull(); }},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.consulta.left(60).toStdString());
        entorno().Dialogos().preguntas.clear();
        // A fresh name per case keeps the key and SQL view saved by an earlier case from clashing
        // with this one.
        const QString nombre = QStringLiteral("Avanzada ") + QString::number(++n);
        bool visibleTrasEjecutar = false;
        int comentario = 0;
        QStringList clavesTrasRechazo;
        guion = [&](FrmFiltrosVentana& v) {
            Nombrar(v, nombre);
            // Ten thousand characters go in, but the check at the end expects 255, the most the
            // comment box keeps.
            v.TxtComentario->insertPlainText(QString(10000, QLatin1Char('c')));
            comentario = int(v.TxtComentario->toPlainText().size());
            Pestana(v, 3);
            v.chkAvanzada->click();
            v.txtConsulta->setPlainText(c.consulta);
            v.CmdEjecutar->click();
            visibleTrasEjecutar = v.isVisible();
            if (v.isVisible()) {
                // Read right after the refusal, before the mended save, to prove nothing was
                // stored under the name yet.
                clavesTrasRechazo = Claves(QStringLiteral("CC_") + nombre);
                // Mended, the query saves with its confirmation.
                v.txtConsulta->setPlainText(QStringLiteral("SELECT * FROM ss_auditoria"));
                // "&Grabar" with the mended query must give one confirmation and one key, as
                // checked below.
                v.cmdOK->click();
                v.cmdCancel->click();
            }
        };
        ventana->ImgConfig_Click();
        ExpectTablaIntacta();
        EXPECT_EQ(comentario, 255);
        if (c.aviso.isEmpty()) {
            EXPECT_FALSE(visibleTrasEjecutar);
            // In the doubled-quote case, 'x'';DELETE FROM ss_auditoria--' is one literal, so only
            // rows whose user equals x';DELETE FROM ss_auditoria-- are expected.
            EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(), Cuenta(c.condicion));
        } else {
            EXPECT_TRUE(visibleTrasEjecutar);
            EXPECT_EQ(Preguntas(c.aviso), 1);
            EXPECT_EQ(clavesTrasRechazo, QStringList());
            EXPECT_EQ(Preguntas(QStringLiteral("Grabado correctamente")), 1);
            EXPECT_EQ(Claves(QStringLiteral("CC_") + nombre), QStringList{QStringLiteral("CC_") + nombre});
        }
    }
}

}  // namespace
