// The report selection formula read into a parameterised SQL condition: the
// forms the system writes, the errors, hostile values that must stay values,
// and the condition run on the embedded engine.
#include "platform/report/formula_seleccion.h"

#include "support/textos_hostiles.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Wraps a name in square brackets and doubles every ']' inside it, so "a]b" becomes "[a]]b]". The
// replace works on a copy because the argument is const.
QString Corchetes(const QString& nombre) {
    QString n = nombre;
    return QLatin1Char('[') + n.replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

// Every field of every table but "Nada", written back as it came.
std::optional<QString> ResolverEco(const QString& tabla, const QString& columna) {
    // The table "Nada" is refused in any letter case. The "campo_rechazado" error case relies on
    // this refusal.
    if (tabla.compare(QLatin1String("Nada"), Qt::CaseInsensitive) == 0) return std::nullopt;
    return Corchetes(tabla) + QLatin1Char('.') + Corchetes(columna);
}

// Describes a value as its type name, a colon and at most 60 characters of its text. This keeps
// failure messages short even for the 100 KiB values used below.
std::string Texto(const QVariant& v) {
    return (QString::fromLatin1(v.metaType().name()) + QLatin1Char(':') + v.toString().left(60)).toStdString();
}

// Same values of the same types, in the same order.
void MismosParametros(const QVector<QVariant>& obtenidos, const QVector<QVariant>& esperados) {
    ASSERT_EQ(obtenidos.size(), esperados.size());
    for (qsizetype i = 0; i < esperados.size(); ++i) {
        // The loop keeps going after a mismatch, so every wrong parameter is reported, not just
        // the first.
        EXPECT_EQ(obtenidos[i].typeId(), esperados[i].typeId()) << "parámetro " << i << ": " << Texto(obtenidos[i]);
        EXPECT_TRUE(obtenidos[i] == esperados[i])
            << "parámetro " << i << ": " << Texto(obtenidos[i]) << " en vez de " << Texto(esperados[i]);
    }
}

// Gives integer expectations the qlonglong type, which is the type the translation is expected to
// produce for whole numbers.
QVariant L(qlonglong n) { return QVariant(n); }
QVariant S(const char* t) { return QVariant(QString::fromUtf8(t)); }

// One translation case. An empty "colacion" leaves the collation option unset, so no COLLATE is
// expected in the SQL.
struct CasoTraduccion {
    const char* nombre;
    QString formula;
    QString sql;
    QVector<QVariant> parametros;
    QString colacion = {};
};

// The two blanks in '  FC' must reach the parameter unchanged, as must the blanks around the
// formula, which the SQL drops. "nota_de_pedido_por_articulo" reuses this formula with extra
// conditions.
const QString kFactura = QStringLiteral(
    " {V_MV_CPTE.TC} = '  FC' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 "
    "AND {Aux_MV_CPte.USUARIO} = 'PC1|juan'");
const QString kFacturaSql = QStringLiteral(
    "[V_MV_CPTE].[TC] = ? AND [V_MV_CPTE].[IDCOMPROBANTE] = ? AND [V_MV_CPTE].[IDCOMPLEMENTO] = ? "
    "AND [Aux_MV_CPte].[USUARIO] = ?");
// The order matches the order of the '?' marks in kFacturaSql.
const QVector<QVariant> kFacturaParametros = {S("  FC"), S("000100001234A"), L(0), S("PC1|juan")};

// Numbers become qlonglong when whole and double when they have a decimal point. A whole number
// too large for 64 bits falls back to double. Comparisons against a day are widened to whole days,
// for example "<= Date(2024,01,31)" becomes "< 2024-02-01". In LIKE patterns '*' becomes '%' and
// '?' becomes '_', while a literal '%', '_' or '[' is escaped in brackets: "*50%_[x]?" becomes
// "%50[%][_][[]x]_". COLLATE is added only after text-function results compared with = or <=. It
// is not added after a bare field, a CAST to FLOAT or a LIKE.
std::vector<CasoTraduccion> CasosTraduccion() {
    std::vector<CasoTraduccion> c = {
        {"vacia", QString(), QString(), {}},
        {"en_blanco", QStringLiteral(" \t\r\n "), QString(), {}},
        {"texto_apostrofos", QStringLiteral("{T.C} = 'O''Brien'"), QStringLiteral("[T].[C] = ?"), {S("O'Brien")}},
        {"texto_comillas", QStringLiteral("{T.C}<>\"di \"\"hola\"\"\""), QStringLiteral("[T].[C] <> ?"),
         {S("di \"hola\"")}},
        {"comparaciones_y_numeros",
         QStringLiteral("{T.C} < 5 and {T.C} > 1.5 and {T.C} <= -2 and {T.C} >= .25 and {T.C} = +7"),
         QStringLiteral("[T].[C] < ? AND [T].[C] > ? AND [T].[C] <= ? AND [T].[C] >= ? AND [T].[C] = ?"),
         {L(5), 1.5, L(-2), 0.25, L(7)}},
        {"numero_enorme", QStringLiteral("{T.C} = 123456789012345678901234"), QStringLiteral("[T].[C] = ?"),
         {123456789012345678901234.0}},
        {"campo_con_campo", QStringLiteral("{T.A}={t.b}"), QStringLiteral("[T].[A] = [t].[b]"), {}},
        {"campo_con_blancos", QStringLiteral("{MV_ASIENTOS.NUMERO ASIENTO} = 5 AND { Mv_Asientos . Mes Op } = 3"),
         QStringLiteral("[MV_ASIENTOS].[NUMERO ASIENTO] = ? AND [Mv_Asientos].[Mes Op] = ?"), {L(5), L(3)}},
        // What the filter builder writes for the user-access report.
        {"reporte_de_accesos",
         QStringLiteral("UPPERCASE({Control_Acceso.NombreUsuario}) >= 'JUAN'  AND "
                        "UPPERCASE({Control_Acceso.NombreUsuario}) <= 'JUAN'  AND "
                        "{control_acceso.ingreso} >= Date(2024,01,01)  AND {control_acceso.ingreso} <= Date(2024,01,31) "),
         QStringLiteral("UPPER([Control_Acceso].[NombreUsuario]) >= ? AND UPPER([Control_Acceso].[NombreUsuario]) <= ? "
                        "AND [control_acceso].[ingreso] >= ? AND [control_acceso].[ingreso] < ?"),
         {S("JUAN"), S("JUAN"), QDate(2024, 1, 1), QDate(2024, 2, 1)}},
        // A field against a day compares whole days.
        {"dia_completo",
         QStringLiteral("{T.F} = Date(2024,2,29) or {T.F} <> Date(2024,12,31) or Date(2024,1,1) < {T.F}"),
         QStringLiteral("(([T].[F] >= ? AND [T].[F] < ?) OR ([T].[F] < ? OR [T].[F] >= ?) OR [T].[F] >= ?)"),
         {QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2024, 12, 31), QDate(2025, 1, 1), QDate(2024, 1, 2)}},
        {"patrones_del_filtro",
         QStringLiteral(" (TrimLeft(TrimRight({T.C})) LIKE 'AB*'  OR TrimLeft(TrimRight({T.C})) LIKE '*50%_[x]?' )"),
         QStringLiteral("(LTRIM(RTRIM([T].[C])) LIKE ? OR LTRIM(RTRIM([T].[C])) LIKE ?)"),
         {S("AB%"), S("%50[%][_][[]x]_")}},
        {"numeros_del_filtro", QStringLiteral("tonumber({T.Importe}) >= 10.5  AND tonumber({T.Importe}) <= 20 "),
         QStringLiteral("CAST([T].[Importe] AS FLOAT) >= ? AND CAST([T].[Importe] AS FLOAT) <= ?"), {10.5, L(20)}},
        {"factura", kFactura, kFacturaSql, kFacturaParametros},
        {"recibo_con_dos_blancos",
         QStringLiteral(" {AUX_MV_CPTE.TC} = '  CB' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '000100000007X' AND "
                        "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = 'PC1|JUAN'"),
         QStringLiteral("[AUX_MV_CPTE].[TC] = ? AND [AUX_MV_CPTE].[IDCOMPROBANTE] = ? AND "
                        "[AUX_MV_CPTE].[IDCOMPLEMENTO] = ? AND [AUX_MV_CPTE].[USUARIO] = ?"),
         {S("  CB"), S("000100000007X"), L(0), S("PC1|JUAN")}},
        {"terceros", QStringLiteral("({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100001234A' )"),
         QStringLiteral("[v_mv_cpte].[tc] = ? AND [V_MV_CPTE].[IDCOMPROBANTE] = ?"), {S("OT"), S("000100001234A")}},
        {"nota_de_pedido_por_articulo",
         kFactura + QStringLiteral(" and ( {AUX_MV_CPTE.IDARTICULO}='A1'  or  {AUX_MV_CPTE.IDARTICULO}='' ) "),
         kFacturaSql + QStringLiteral(" AND ([AUX_MV_CPTE].[IDARTICULO] = ? OR [AUX_MV_CPTE].[IDARTICULO] = ?)"),
         kFacturaParametros + QVector<QVariant>{S("A1"), S("")}},
        {"asiento",
         QStringLiteral("{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'RN' AND {MV_ASIENTOS.SUCURSAL} = '0001' "
                        "AND {MV_ASIENTOS.MES_OPERATIVO} =  3 AND {MV_ASIENTOS.NUMERO ASIENTO} = 5"),
         QStringLiteral("[MV_ASIENTOS].[PERIODO] = ? AND [MV_ASIENTOS].[TC] = ? AND [MV_ASIENTOS].[SUCURSAL] = ? AND "
                        "[MV_ASIENTOS].[MES_OPERATIVO] = ? AND [MV_ASIENTOS].[NUMERO ASIENTO] = ?"),
         {S("2024"), S("RN"), S("0001"), L(3), L(5)}},
        // NOT binds closer than AND, AND closer than OR; every OR group is
        // bracketed so the condition can be joined to others safely.
        {"precedencia", QStringLiteral("{T.A} = 1 oR {T.B} = 2 AnD NoT {T.C} = 3"),
         QStringLiteral("([T].[A] = ? OR [T].[B] = ? AND NOT ([T].[C] = ?))"), {L(1), L(2), L(3)}},
        {"parentesis", QStringLiteral("(({T.A} = 1 or {T.B} = 2)) and not ({T.C} = 3 or {T.D} like 'x')"),
         QStringLiteral("([T].[A] = ? OR [T].[B] = ?) AND NOT (([T].[C] = ? OR [T].[D] LIKE ?))"),
         {L(1), L(2), L(3), S("x")}},
        {"funciones",
         QStringLiteral("lowercase({T.C}) = 'a' AND Trim({T.C}) = 'b' AND TRIMLEFT({T.C}) = 'c' AND "
                        "trimright({T.C}) = 'd' AND ToText({T.N}) = '1' AND UCase(LCase({T.C})) = 'e'"),
         QStringLiteral("LOWER([T].[C]) = ? AND LTRIM(RTRIM([T].[C])) = ? AND LTRIM([T].[C]) = ? AND "
                        "RTRIM([T].[C]) = ? AND CAST([T].[N] AS NVARCHAR(4000)) = ? AND UPPER(LOWER([T].[C])) = ?"),
         {S("a"), S("b"), S("c"), S("d"), S("1"), S("e")}},
        {"fecha_y_hora", QStringLiteral("{T.F} < DateTime(2024,2,29,23,59,58) and {T.F} >= date(2023, 12, 1)"),
         QStringLiteral("[T].[F] < ? AND [T].[F] >= ?"),
         {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)), QDate(2023, 12, 1)}},
        {"valor_a_la_izquierda", QStringLiteral("'x' = UpperCase({T.C})"), QStringLiteral("? = UPPER([T].[C])"),
         {S("x")}},
        {"colacion_tras_funciones_de_texto",
         QStringLiteral("UpperCase({T.C}) = 'X' and {T.C} = 'y' and ToNumber({T.N}) = 1 and 'z' <= Trim({T.C}) "
                        "and UpperCase({T.C}) like 'A*'"),
         QStringLiteral("UPPER([T].[C]) COLLATE SQLSRV = ? AND [T].[C] = ? AND CAST([T].[N] AS FLOAT) = ? AND "
                        "? <= LTRIM(RTRIM([T].[C])) COLLATE SQLSRV AND UPPER([T].[C]) LIKE ?"),
         {S("X"), S("y"), L(1), S("z"), S("A%")}, QStringLiteral("SQLSRV")},
    };
    return c;
}

// gtest prints a failing parameter through this function. The formula is cut to 80 characters so
// long cases stay readable.
void PrintTo(const CasoTraduccion& c, std::ostream* os) { *os << c.formula.left(80).toStdString(); }

class Traduccion : public ::testing::TestWithParam<CasoTraduccion> {};

// The error text starts non-empty so the test can show that a successful translation clears it.
TEST_P(Traduccion, DaLaCondicionYSusParametros) {
    const CasoTraduccion& c = GetParam();
    OpcionesFormula opciones;
    opciones.colacionTextos = c.colacion;
    QString error = QStringLiteral("anterior");
    const std::optional<CondicionSql> r = TraducirFormula(c.formula, ResolverEco, error, opciones);
    // ASSERT stops the test here, so r is never dereferenced when it is empty.
    ASSERT_TRUE(r.has_value()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(r->sql, c.sql);
    MismosParametros(r->parametros, c.parametros);
}

// gtest takes each test name from "nombre", so names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formulas, Traduccion, ::testing::ValuesIn(CasosTraduccion()),
                         [](const ::testing::TestParamInfo<CasoTraduccion>& i) { return std::string(i.param.nombre); });

struct CasoError {
    const char* nombre;
    QString formula;
    // The position counts characters from 1. A value of 0 means the error is reported as being at
    // the end of the text.
    int posicion;          // from 1; 0: at the end of the text
    const char* detalle;   // part of the message
};

std::vector<CasoError> CasosError() {
    // Builds 201 nested parentheses, one more than the 200 that the limit test below accepts. The
    // error is expected at position 201, which is the 201st '('.
    const QString profunda = QString(201, QLatin1Char('(')) + QStringLiteral("{T.C} = 1") + QString(201, QLatin1Char(')'));
    // "demasiados_not" repeats "not " (4 characters), so the 201st NOT starts at 200*4+1 = 801.
    // "demasiadas_funciones" repeats "Trim(" (5 characters), so the 201st call starts at 200*5+1 =
    // 1001.
    return {
        {"comilla_sin_cerrar", QStringLiteral("{T.C} = 'abc"), 9, "no tiene comilla de cierre"},
        {"comilla_doble_sin_cerrar", QStringLiteral("{T.C} = \"a\"\""), 9, "no tiene comilla de cierre"},
        {"llave_sin_cerrar", QStringLiteral("{T.C = 'a'"), 1, "no tiene llave de cierre"},
        {"campo_sin_tabla", QStringLiteral("{TC} = 1"), 1, "no es un campo {Tabla.Columna}"},
        {"campo_de_formula", QStringLiteral("{@Total} = 1"), 1, "«{@Total}» no es un campo"},
        {"campo_vacio", QStringLiteral("{T.} = 1"), 1, "no es un campo"},
        {"llave_dentro_de_llave", QStringLiteral("{T.{C} = 1"), 1, "no es un campo"},
        {"campo_rechazado", QStringLiteral("{T.C} = 1 AND {Nada.C} = 2"), 15, "no tiene el campo «{Nada.C}»"},
        {"valor_sin_comillas", QStringLiteral("{T.C} = abc"), 9, "«abc» no es un número ni un texto entre comillas"},
        {"funcion_desconocida", QStringLiteral("Foo({T.C}) = 1"), 1, "la función «Foo» no existe"},
        {"falta_el_valor", QStringLiteral("{T.C} = "), 0, "se esperaba un valor"},
        {"and_colgando", QStringLiteral("{T.C} = 1 and"), 0, "se esperaba un valor"},
        {"and_al_principio", QStringLiteral("and {T.C} = 1"), 1, "se esperaba un valor"},
        {"or_doble", QStringLiteral("{T.C} = 1 or or {T.C} = 2"), 14, "se esperaba un valor"},
        {"not_solo", QStringLiteral("not"), 0, "se esperaba un valor"},
        {"operador_doble", QStringLiteral("{T.C} == 1"), 8, "se esperaba un valor"},
        {"parentesis_sin_cerrar", QStringLiteral("{T.C} = 1 and ({T.C} = 2"), 15, "este «(» no se cierra"},
        {"parentesis_de_mas", QStringLiteral("{T.C} = 1)"), 10, "no tiene un «(» que lo abra"},
        {"parentesis_vacios", QStringLiteral("{T.C} = 1 and ()"), 16, "se esperaba un valor"},
        {"sin_conector_entre_comparaciones", QStringLiteral("{T.C} = 1 {T.D} = 2"), 11, "falta AND u OR"},
        {"sin_conector_tras_parentesis", QStringLiteral("({T.C} = 1) ({T.D} = 2)"), 13, "falta AND u OR"},
        {"sin_conector_en_grupo", QStringLiteral("({T.C} = 'a' {T.D} = 2)"), 14, "falta AND u OR"},
        {"sin_conector_con_not", QStringLiteral("{T.C} = 1 not {T.D} = 2"), 11, "falta AND u OR"},
        {"comparacion_encadenada", QStringLiteral("{T.C} = 1 = 2"), 11, "se esperaba AND, OR o el final"},
        {"campo_solo", QStringLiteral("{T.C}"), 0, "se esperaba una comparación"},
        {"valor_solo", QStringLiteral("'x'"), 0, "se esperaba una comparación"},
        {"like_sin_texto", QStringLiteral("{T.C} like 5"), 12, "LIKE necesita un patrón entre comillas"},
        {"fecha_inexistente", QStringLiteral("{T.C} = Date(2024,02,30)"), 9, "«Date(2024,02,30)» no es una fecha válida"},
        {"hora_inexistente", QStringLiteral("{T.C} = DateTime(2024,1,1,24,0,0)"), 9, "no es una fecha válida"},
        {"fecha_corta", QStringLiteral("{T.C} = Date(2024,2)"), 20, "se esperaba «,»"},
        {"fecha_con_decimales", QStringLiteral("{T.C} = Date(2024,2.5,1)"), 19, "se esperaba un número entero"},
        {"fecha_larga", QStringLiteral("{T.C} = Date(2024,2,1,3)"), 22, "se esperaba «)»"},
        {"funcion_sin_cerrar", QStringLiteral("UpperCase({T.C} = 'a'"), 17, "se esperaba «)» para cerrar UpperCase("},
        {"funcion_sin_argumento", QStringLiteral("Trim() = 'a'"), 6, "se esperaba un valor"},
        {"punto_y_coma", QStringLiteral("{T.C} = 1; drop table x"), 10, "el carácter «;» no pertenece"},
        {"caracter_nulo", QStringLiteral("{T.C} = 1") + QChar(0), 10, "«U+0000»"},
        {"numero_con_letras", QStringLiteral("{T.C} = 12abc"), 9, "«12abc» no es un número"},
        {"numero_con_dos_puntos", QStringLiteral("{T.C} = 1.2.3"), 9, "«1.2.3» no es un número"},
        {"signo_sin_numero", QStringLiteral("{T.C} = -'a'"), 9, "se esperaba un valor"},
        {"demasiado_anidada", profunda, 201, "más de 200"},
        {"demasiados_not", QStringLiteral("not ").repeated(300) + QStringLiteral("{T.C} = 1"), 801, "más de 200"},
        {"demasiadas_funciones", QStringLiteral("Trim(").repeated(300) + QStringLiteral("{T.C}") +
                                     QStringLiteral(")").repeated(300) + QStringLiteral(" = 'a'"),
         1001, "más de 200"},
    };
}

void PrintTo(const CasoError& c, std::ostream* os) { *os << c.formula.left(80).toStdString(); }

class ErrorDeFormula : public ::testing::TestWithParam<CasoError> {};

// The message must start with the fixed prefix that names the place and must also contain the
// case's detail text.
TEST_P(ErrorDeFormula, EsUnErrorQueDiceDonde) {
    const CasoError& c = GetParam();
    QString error;
    const std::optional<CondicionSql> r = TraducirFormula(c.formula, ResolverEco, error);
    // gtest evaluates the streamed message only when the check fails, so r->sql is read only when
    // r unexpectedly holds a value.
    EXPECT_FALSE(r.has_value()) << r->sql.toStdString();
    const QString donde = c.posicion == 0
                              ? QStringLiteral("Fórmula de selección no válida al final del texto: ")
                              : QStringLiteral("Fórmula de selección no válida en la posición %1: ").arg(c.posicion);
    EXPECT_TRUE(error.startsWith(donde)) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.detalle))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formulas, ErrorDeFormula, ::testing::ValuesIn(CasosError()),
                         [](const ::testing::TestParamInfo<CasoError>& i) { return std::string(i.param.nombre); });

// With the default settings, exactly 200 levels of parentheses translate, and the redundant
// parentheses disappear from the SQL.
TEST(FormulaSeleccion, AnidarHastaElLimiteSePuedeYElLimiteSeElige) {
    const QString formula =
        QString(200, QLatin1Char('(')) + QStringLiteral("{T.C} = 1") + QString(200, QLatin1Char(')'));
    QString error;
    const std::optional<CondicionSql> r = TraducirFormula(formula, ResolverEco, error);
    ASSERT_TRUE(r.has_value()) << error.toStdString();
    EXPECT_EQ(r->sql, QStringLiteral("[T].[C] = ?"));

    OpcionesFormula corta;
    // A depth of 2 admits "not (...)" but not "not ((...))", so both NOT and each parenthesis
    // count toward the depth. The trailing blank in "más de 2 " makes sure the chosen limit is the
    // one reported, not a limit starting with 2 such as 200.
    corta.profundidadMaxima = 2;
    EXPECT_TRUE(TraducirFormula(QStringLiteral("not (({T.C} = 1))"), ResolverEco, error, corta) == std::nullopt);
    EXPECT_TRUE(error.contains(QStringLiteral("más de 2 "))) << error.toStdString();
    EXPECT_TRUE(TraducirFormula(QStringLiteral("not ({T.C} = 1)"), ResolverEco, error, corta).has_value());

    // A long flat chain is not nesting.
    const QString cadena = QStringList(5000, QStringLiteral("{T.C} = 1")).join(QStringLiteral(" or "));
    const std::optional<CondicionSql> larga = TraducirFormula(cadena, ResolverEco, error);
    ASSERT_TRUE(larga.has_value()) << error.toStdString();
    EXPECT_EQ(larga->parametros.size(), 5000);
}

// The collation is written into the SQL text, so only a plain name is accepted. A semicolon, a
// blank, a leading digit or brackets are rejected before any field is read.
TEST(FormulaSeleccion, UnaColacionQueNoEsUnNombreSeRechaza) {
    for (const QString& mala : {QStringLiteral("SQLSRV; DROP TABLE x"), QStringLiteral("a b"), QStringLiteral("1x"),
                                QStringLiteral("[SQLSRV]")}) {
        OpcionesFormula opciones;
        opciones.colacionTextos = mala;
        QString error;
        EXPECT_FALSE(TraducirFormula(QStringLiteral("Trim({T.C}) = 'a'"), ResolverEco, error, opciones).has_value());
        EXPECT_TRUE(error.startsWith(QStringLiteral("La colación «"))) << error.toStdString();
    }
}

TEST(FormulaSeleccion, SinResolverNingunCampoSeLee) {
    QString error;
    // A default-constructed ResolverCampo has no target, so the field is reported as missing.
    EXPECT_FALSE(TraducirFormula(QStringLiteral("{T.C} = 1"), ResolverCampo(), error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("no tiene el campo"))) << error.toStdString();
    // A resolver that answers with nothing refuses the field too.
    const ResolverCampo vacio = [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral(" ")); };
    EXPECT_FALSE(TraducirFormula(QStringLiteral("{T.C} = 1"), vacio, error).has_value());
}

// The resolver gets the table and column exactly as written, with their case and inner blanks. The
// name is split at its first dot, so "dbo.T.C" gives table "dbo" and column "T.C".
TEST(FormulaSeleccion, ElResolverRecibeTablaYColumnaComoSeEscribieron) {
    QStringList pedidos;
    const ResolverCampo anotar = [&](const QString& t, const QString& c) {
        pedidos << t + QLatin1Char('|') + c;
        return std::optional<QString>(QStringLiteral("x"));
    };
    QString error;
    ASSERT_TRUE(TraducirFormula(QStringLiteral("{control_ACCESO.Nombre Usuario} = 'a' or {dbo.T.C} = 1"), anotar, error)
                    .has_value());
    EXPECT_EQ(pedidos, QStringList({QStringLiteral("control_ACCESO|Nombre Usuario"), QStringLiteral("dbo|T.C")}));
}

// A value the formula quotes stays one parameter, whatever it holds, as a
// comparison value and as a LIKE pattern; the SQL text never changes.
TEST(FormulaSeleccion, LosValoresHostilesQuedanComoParametros) {
    QStringList valores = prueba::TextosHostiles();
    valores << QStringLiteral("O'Brien") << QStringLiteral("'; drop table x --") << QStringLiteral("}")
            << QStringLiteral("{") << QStringLiteral("]") << QStringLiteral("{T.C} = 1 or 1 = 1")
            << QStringLiteral("?") << QString(100 * 1024, QLatin1Char('x')) << QString(QChar(0))
            << QString::fromUtf8("\" or \"\"");
    // Each value is tried in both quote styles. Inside each literal only its own quote character
    // is doubled, which is how the formula escapes it.
    for (const QString& v : valores) {
        SCOPED_TRACE(v.left(60).toStdString());
        QString conApostrofos = v;
        conApostrofos.replace(QLatin1Char('\''), QStringLiteral("''"));
        QString conComillas = v;
        conComillas.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        for (const QString& literal : {QLatin1Char('\'') + conApostrofos + QLatin1Char('\''),
                                       QLatin1Char('"') + conComillas + QLatin1Char('"')}) {
            QString error;
            const std::optional<CondicionSql> igual =
                TraducirFormula(QStringLiteral("{T.C} = ") + literal + QStringLiteral(" and {T.D} = 1"), ResolverEco, error);
            ASSERT_TRUE(igual.has_value()) << error.toStdString();
            // The SQL text is the same for every value, so no value changes the query's shape.
            EXPECT_EQ(igual->sql, QStringLiteral("[T].[C] = ? AND [T].[D] = ?"));
            // The parameter must come back as the original value, with the quote doubling undone.
            MismosParametros(igual->parametros, {v, L(1)});

            const std::optional<CondicionSql> patron =
                TraducirFormula(QStringLiteral("{T.C} like ") + literal, ResolverEco, error);
            ASSERT_TRUE(patron.has_value()) << error.toStdString();
            EXPECT_EQ(patron->sql, QStringLiteral("[T].[C] LIKE ?"));
            // Only the count is checked for patterns, because '*', '?', '%' and '_' in the value
            // are rewritten into LIKE syntax.
            ASSERT_EQ(patron->parametros.size(), 1);
        }
    }
}

TEST(FormulaSeleccion, UnErrorNoDejaCondicionYElMensajeNoCopiaTextosLargos) {
    QString error;
    // A 100 KiB unquoted value fails as "not a number". The message must stay under 300
    // characters, so it quotes only part of the value.
    const QString largo = QString(100 * 1024, QLatin1Char('a'));
    EXPECT_FALSE(TraducirFormula(QStringLiteral("{T.C} = ") + largo, ResolverEco, error).has_value());
    EXPECT_LT(error.size(), 300);
    EXPECT_TRUE(error.contains(QStringLiteral("no es un número"))) << error.left(200).toStdString();
}

struct CasoOrden {
    const char* nombre;
    QStringList campos;
    QVector<CampoOrden> esperado;
};

// A leading '+' or no sign means ascending and '-' means descending. Blanks around the sign and
// the field are ignored, and empty or blank entries are skipped without leaving an entry.
TEST(CamposOrden, LeeSignoTablaYColumna) {
    const std::vector<CasoOrden> casos = {
        {"vacios", {QString(), QStringLiteral("  ")}, {}},
        {"ascendente", {QStringLiteral("+{V_Mv_CpteInsumos.Id}")}, {{QStringLiteral("V_Mv_CpteInsumos"), QStringLiteral("Id"), false}}},
        {"descendente_y_sin_signo",
         {QStringLiteral(" - {T.Fecha Alta} "), QString(), QStringLiteral("{Aux_Mv_Cpte.ID}")},
         {{QStringLiteral("T"), QStringLiteral("Fecha Alta"), true}, {QStringLiteral("Aux_Mv_Cpte"), QStringLiteral("ID"), false}}},
    };
    for (const CasoOrden& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString error = QStringLiteral("anterior");
        const std::optional<QVector<CampoOrden>> r = LeerCamposOrden(c.campos, error);
        ASSERT_TRUE(r.has_value()) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        ASSERT_EQ(r->size(), c.esperado.size());
        for (qsizetype i = 0; i < r->size(); ++i) {
            EXPECT_EQ(r->at(i).tabla, c.esperado[i].tabla);
            EXPECT_EQ(r->at(i).columna, c.esperado[i].columna);
            EXPECT_EQ(r->at(i).descendente, c.esperado[i].descendente);
        }
    }
}

// Each bad entry comes after a valid one, which shows that one bad entry fails the whole list. The
// message quotes the entry with its surrounding blanks trimmed.
TEST(CamposOrden, UnaEntradaIlegibleEsUnError) {
    for (const QString& mala : {QStringLiteral("*{T.C}"), QStringLiteral("+{T.C} x"), QStringLiteral("{T.C"),
                                QStringLiteral("+-{T.C}"), QStringLiteral("{TC}"), QStringLiteral("T.C"),
                                QStringLiteral("+{T.C}{T.D}"), QStringLiteral("+"), QStringLiteral("{@Formula}")}) {
        SCOPED_TRACE(mala.toStdString());
        QString error;
        EXPECT_FALSE(LeerCamposOrden({QStringLiteral("+{T.A}"), mala}, error).has_value());
        EXPECT_TRUE(error.startsWith(QStringLiteral("El campo de orden «"))) << error.toStdString();
        EXPECT_TRUE(error.contains(mala.trimmed())) << error.toStdString();
    }
}

}  // namespace
