// The reprint dispatcher: how it splits the id, which builder writes the rows
// and what the voucher printer is handed, on the demo database.
#include "audit/apoyo_demo.h"
#include "platform/kit/texto.h"
#include "printdata/reimpresion.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Builder and printer calls as texts, in order.
struct Llamadas {
    // Each builder or printer call appends one line, so a case can compare the whole ordered list,
    // for example the builder's line followed by "imprimir".
    QStringList registro;
    // A copy of the arguments from the last printer call, checked field by field after each
    // dispatch.
    printing::ArgumentosImpresion impreso;
    int impresiones = 0;
};

// The fixture swaps the reprint builders and the printer for recorders in SetUp and puts the
// previous set back in TearDown, so no real rows are built or printed.
class Reimpresion : public prueba::AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        printdata::ConstructoresReimpresion c;
        // The recorded line holds, in order, TC, Suc, Num, Let and Comp, then Lineas, then
        // HSuc+HNum+HLet+HComp+Tarea+Cptes followed by the count of Ids, then "acumula" or "borra"
        // from Acumular; the usual result is "0|3|0|borra".
        c.comprobantes = [this](QString& TC, QString& Suc, QString& Num, QString& Let, QString& Comp, qint16& Lineas,
                                QString& HSuc, QString& HNum, QString& HLet, QString& HComp, QList<qint64>& Ids,
                                QStringList& Cptes, QString& Tarea, QVariant& Acumular) {
            llamadas.registro << QStringLiteral("comprobantes %1|%2|%3|%4|%5|%6|%7|%8")
                                     .arg(TC, Suc, Num, Let, Comp)
                                     .arg(Lineas)
                                     .arg(HSuc + HNum + HLet + HComp + Tarea + Cptes.join(QString()) +
                                          QString::number(Ids.size()))
                                     .arg(Acumular.toBool() ? QStringLiteral("acumula") : QStringLiteral("borra"));
            // Writes the type back padded to four characters ("FC" becomes "  FC"), which is how
            // the tests see that the voucher builder's TC reaches both the caller and the printer.
            TC = kit::Texto().FormatoCodigo(TC, 4);
        };
        // Records Formulas.size(), Copias and Items; "1|1|8" means one incoming formula, one copy
        // and the demo's 8 lines.
        c.recibos = [this](QString& TC, QString& Suc, QString& Num, QString& Let, QString& Cuenta,
                           QStringList& Formulas, qint32& Copias, qint32& Items) {
            llamadas.registro << QStringLiteral("recibos %1|%2|%3|%4|%5|%6|%7|%8")
                                     .arg(TC, Suc, Num, Let, Cuenta)
                                     .arg(Formulas.size())
                                     .arg(Copias)
                                     .arg(Items);
            // The added formula must show up in the printer's formulas after the dispatcher's
            // initial empty entry, which proves the builder's list is what gets printed.
            Formulas << QStringLiteral("Total = '10'");
        };
        c.imprimir = [this](printing::ArgumentosImpresion& a) {
            llamadas.registro << QStringLiteral("imprimir");
            llamadas.impreso = a;
            ++llamadas.impresiones;
        };
        // Installing returns the builders it replaced; they are kept here for TearDown.
        anteriores_ = printdata::InstalarConstructoresReimpresion(std::move(c));
    }
    void TearDown() override {
        printdata::InstalarConstructoresReimpresion(std::move(anteriores_));
        AuditConDemo::TearDown();
    }
    Llamadas llamadas;

private:
    printdata::ConstructoresReimpresion anteriores_;
};

// Receipts and payment orders go to the receipt builder (one copy, the
// CobranzasItems lines of the demo: 8) with the trimmed type; every other
// type to the voucher builder, which aligns it.
TEST_F(Reimpresion, CadaFamiliaVaASuConstructorYAlImpresor) {
    // An id splits 4+8+rest: "000100001234A" gives 0001, 00001234, A. "00010000" leaves the letter
    // empty, and an empty id leaves all three parts empty. PG, pgfp and OPG all print the "LiqOPG"
    // report.
    struct Caso {
        QString tc;
        QString id;
        QString cuenta;
        QString llamada;
        QString tcDevuelto;
        QString tcImpreso;
        QString reporte;
        QStringList formulas;
    } casos[] = {
        {" FC ", "000100001234A", "", "comprobantes FC|0001|00001234|A|0|3|0|borra", "  FC", "  FC", "FC", {""}},
        {"cb", "000200000077B", "1.1.01", "recibos cb|0002|00000077|B|1.1.01|1|1|8", "cb", "cb", "cb",
         {"", "Total = '10'"}},
        {"CBCT", "000200000077B", "", "recibos CBCT|0002|00000077|B||1|1|8", "CBCT", "CBCT", "CBCT",
         {"", "Total = '10'"}},
        {"  PG ", "000300000005X", "", "recibos PG|0003|00000005|X||1|1|8", "PG", "PG", "LiqOPG",
         {"", "Total = '10'"}},
        {"pgfp", "000300000005X", "", "recibos pgfp|0003|00000005|X||1|1|8", "pgfp", "pgfp", "LiqOPG",
         {"", "Total = '10'"}},
        {"OPG", "000300000005X", "", "recibos OPG|0003|00000005|X||1|1|8", "OPG", "OPG", "LiqOPG",
         {"", "Total = '10'"}},
        {"NP", "00010000", "", "comprobantes NP|0001|0000||0|3|0|borra", "  NP", "  NP", "NP", {""}},
        {"PECO", "", "", "comprobantes PECO||||0|3|0|borra", "PECO", "PECO", "PECO", {""}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.tc));
        // The record is cleared before each case, so every case must produce exactly its own two
        // lines.
        llamadas = {};
        // ReimprimirComprobante takes the type by reference and may rewrite it, so a copy is
        // passed and then compared with tcDevuelto.
        QString tc = c.tc;
        printdata::ReimprimirComprobante(tc, c.id, c.cuenta);
        EXPECT_EQ(llamadas.registro, (QStringList{c.llamada, QStringLiteral("imprimir")}));
        EXPECT_EQ(tc, c.tcDevuelto);
        const printing::ArgumentosImpresion& a = llamadas.impreso;
        EXPECT_EQ(a.tc, c.tcImpreso);
        EXPECT_EQ(a.idComprobante, c.id);
        EXPECT_EQ(a.complemento, QStringLiteral("0"));
        EXPECT_EQ(a.reporteSolicitado, c.reporte);
        EXPECT_EQ(a.camposOrden, QStringList{QString()});
        EXPECT_TRUE(a.formulaSeleccion.isEmpty());
        EXPECT_EQ(a.formulas, c.formulas);
        EXPECT_EQ(a.destino, 0);
        EXPECT_FALSE(a.variosComprobantes);
        EXPECT_TRUE(a.fecha.isEmpty());
        EXPECT_TRUE(a.opcion.isEmpty());
        EXPECT_FALSE(a.soloAsientos);
        EXPECT_FALSE(a.unaSolaCopia);
    }
}

// A receipt's line count is the setting read as a whole number: missing or
// not a number gives 0.
TEST_F(Reimpresion, LineasDelReciboSegunLaConfiguracion) {
    struct Caso {
        const char* sql;
        QString llamada;
    } casos[] = {
        {"UPDATE TA_CONFIGURACION SET VALOR = '12' WHERE CLAVE = 'CobranzasItems'", "recibos CB|0001|00000001|A||1|1|12"},
        {"UPDATE TA_CONFIGURACION SET VALOR = 'muchas' WHERE CLAVE = 'CobranzasItems'",
         "recibos CB|0001|00000001|A||1|1|0"},
        {"DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CobranzasItems'", "recibos CB|0001|00000001|A||1|1|0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        // The configuration is changed before the dispatch, because the line count is read from it
        // at dispatch time.
        ASSERT_TRUE(db::gDB().gCnn->Execute(QString::fromUtf8(c.sql)));
        llamadas = {};
        QString tc = QStringLiteral("CB");
        printdata::ReimprimirComprobante(tc, QStringLiteral("000100000001A"), QString());
        // first() on an empty list is undefined, so this asserts before reading it.
        ASSERT_FALSE(llamadas.registro.isEmpty());
        EXPECT_EQ(llamadas.registro.first(), c.llamada);
    }
}

}  // namespace
