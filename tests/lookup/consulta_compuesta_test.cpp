// The query of each lookup route, run on the engine: the text built and the
// rows it reads back.
#include "apoyo_objeto_consultas.h"
#include "lookup/lib_cls_cons3_sql.h"
#include "lookup/lib_frm_cons3_sql.h"

#include <algorithm>

using namespace lookup;
using startup::RegistroMascaraConsulta;

namespace {

// Empty, blank, zero, non-numeric and negative text all give 1000. A leading number is read
// despite trailing words or a leading space. Halves round to the even neighbour, so 12.5 gives 12
// and 13.5 gives 14.
TEST(LimiteFilas, NumeroInicialRedondeadoAlPar) {
    const struct {
        const char* texto;
        int limite;
    } casos[] = {{"", 1000},   {" ", 1000},   {"0", 1000},     {"abc", 1000}, {"250", 250},
                 {"12.5", 12}, {"13.5", 14},  {"250 filas", 250}, {" 40", 40},  {"-5", 1000}};
    for (const auto& c : casos) EXPECT_EQ(LimiteFilas(QLatin1String(c.texto)), c.limite) << c.texto;
}

// Wrapping adds " (" and ") " only to a filter longer than one character once trimmed. A filter
// that already contains parentheses, an unclosed quote or nothing at all comes back unchanged.
TEST(EnvolverWhere, SoloUnFiltroDeMasDeUnCaracterSinParentesis) {
    EXPECT_EQ(EnvolverWhere(QStringLiteral("A = 1")), QStringLiteral(" (A = 1) "));
    EXPECT_EQ(EnvolverWhere(QStringLiteral("A")), QStringLiteral("A"));
    EXPECT_EQ(EnvolverWhere(QStringLiteral("  x ")), QStringLiteral("  x "));
    EXPECT_EQ(EnvolverWhere(QStringLiteral("(A = 1) OR B = 2")), QStringLiteral("(A = 1) OR B = 2"));
    EXPECT_EQ(EnvolverWhere(QString()), QString());
    // The closing parenthesis never falls in a comment, nor closes the filter's own.
    EXPECT_EQ(EnvolverWhere(QStringLiteral("A = 1 -- uno")), QStringLiteral(" (A = 1  ) "));
    EXPECT_EQ(EnvolverWhere(QStringLiteral("A = 1) OR (1 = 1")), QStringLiteral("A = 1) OR (1 = 1"));
    EXPECT_EQ(EnvolverWhere(QStringLiteral("A = 'x")), QStringLiteral("A = 'x"));
}

// The second argument asks for a single name, where a schema-qualified name such as
// dbo.V_TA_Tareas still counts and "A,B" does not. Bracketed names, "*", accented letters, "$" and
// "_" are accepted. Leading digits, "#", "@@", literals, subqueries, comments, a trailing comma
// and an unclosed bracket are refused.
TEST(EsListaIdentificadores, SoloNombresDeColumnasYTablas) {
    const struct {
        const char* lista;
        bool unaSola;
        bool valida;
    } casos[] = {
        {"DESCRIPCION,IDARTICULO", false, true},
        {"*", false, true},
        {"[Razon Social],Codigo", false, true},
        {"A\xc3\x91O,DESCRIPCI\xc3\x93N,Nro_Doc", false, true},
        {"Cod$1,Cod_2", false, true},
        {"Cod#2", false, false},   // the embedded engine reads "#2" as a parameter
        {"\xc3\x91" "and\xc3\xba.Tabla", true, true},
        {"1A", false, false},
        {"#temporal", false, false},
        {"dbo.V_TA_Tareas", true, true},
        {"V_TA_Tareas", true, true},
        {"A,B", true, false},
        {"CODIGO; DROP TABLE MA_ARTICULOS", false, false},
        {"CODIGO -- resto", false, false},
        {"CODIGO,(SELECT 1)", false, false},
        {"CODIGO,'x'", false, false},
        {"CODIGO,", false, false},
        {"", false, false},
        {"@@IDENTITY", false, false},
        {"[sin cerrar", false, false},
        {"T /* c */", true, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EsListaIdentificadores(QString::fromUtf8(c.lista), c.unaSola), c.valida) << c.lista;
}

// Builds small tables over the demo database. LK_PRECIOS and v_mv_mutuales hold the same three
// rows, LK_BARATOS is a view over LK_PRECIOS, LK_VACIA has no rows, and LK_RARA has column names
// that need brackets. A mask file holds the defaults plus eight records.
class RutasDeConsulta : public prueba::ObjetoConDemo {
protected:
    void SetUp() override {
        ObjetoConDemo::SetUp();
        // Ejecutar asserts the drop raised no error, so v_mv_mutuales must already exist in the
        // demo database. It is rebuilt here with the test's own rows.
        Ejecutar(QStringLiteral("DROP TABLE v_mv_mutuales"));
        for (const char* tabla : {"LK_PRECIOS", "v_mv_mutuales"}) {
            Ejecutar(QStringLiteral("CREATE TABLE %1 (ID INTEGER, CODIGO VARCHAR(4), DESCRIPCION VARCHAR(40), "
                                    "PRECIO INTEGER)").arg(QLatin1String(tabla)));
            Ejecutar(QStringLiteral("INSERT INTO %1 VALUES (1, 'A1', 'Tornillo', 10), (2, 'B2', 'Arandela', 5), "
                                    "(3, 'C3', 'Clavo', 1)").arg(QLatin1String(tabla)));
        }
        Ejecutar(QStringLiteral("CREATE VIEW LK_BARATOS AS SELECT * FROM LK_PRECIOS"));
        Ejecutar(QStringLiteral("CREATE TABLE LK_VACIA (ID INTEGER, CODIGO VARCHAR(4), NOMBRE VARCHAR(40))"));
        // One column name holds a comma and the other a "]". The COMA mask writes them as "[Razon,
        // Social]" and "[x]]y]", with the "]" doubled inside the brackets.
        Ejecutar(QStringLiteral("CREATE TABLE LK_RARA (\"Razon, Social\" VARCHAR(40), \"x]y\" VARCHAR(4))"));
        Ejecutar(QStringLiteral("INSERT INTO LK_RARA VALUES ('Perez', 'P1'), ('Alvarez', 'A2')"));
        // Each record is a name, a table, the columns between pipes, and an optional filter. SIN,
        // UNA, MALA, MALA2 and ESTRELLA are the ones refused later: no columns, one column, a
        // statement, a trailing comment, and "*".
        ruta = Mascaras({
            {QStringLiteral("PRECIOS"), QStringLiteral("LK_PRECIOS"), QStringLiteral("|DESCRIPCION|CODIGO|"), {}},
            {QStringLiteral("BARATOS"), QStringLiteral("LK_BARATOS"), QStringLiteral("|DESCRIPCION|CODIGO|"),
             QStringLiteral("PRECIO < 6")},
            {QStringLiteral("SIN"), QStringLiteral("LK_SINCAMPOS"), QString(), {}},
            {QStringLiteral("UNA"), QStringLiteral("LK_UNA"), QStringLiteral("|CODIGO|"), {}},
            {QStringLiteral("MALA"), QStringLiteral("LK_MALA"),
             QStringLiteral("|CODIGO|1; DELETE FROM LK_PRECIOS|"), {}},
            {QStringLiteral("MALA2"), QStringLiteral("LK_PRECIOS --"), QStringLiteral("|CODIGO|DESCRIPCION|"), {}},
            {QStringLiteral("ESTRELLA"), QStringLiteral("LK_ESTRELLA"), QStringLiteral("|*|CODIGO|"), {}},
            {QStringLiteral("COMA"), QStringLiteral("LK_RARA"), QStringLiteral("|[Razon, Social]|[x]]y]|"), {}},
        });
    }
    // Path of the mask file written in SetUp; each request passes it as rutaMascaras.
    QString ruta;
};

// Each case sends one request and checks the route taken, the exact text and the search field.
// Notable cases: the mask's own filter replaces the caller's (LK_BARATOS keeps "PRECIO < 6"). A
// fixed list ignores the caller's "XX". Column routes add ID only for v_mv_mutuales. Joining a
// filter onto a statement puts an existing WHERE in parentheses, goes before ORDER BY or GROUP BY,
// and ignores keywords inside literals and subqueries.
TEST_F(RutasDeConsulta, CadaRutaComponeSuSentenciaYLeeSusFilas) {
    const struct {
        const char* nombre;
        const char* sql;
        // Raw caller filter; the loop wraps it with EnvolverWhere, as callers do.
        const char* where;
        const char* busqueda;
        const char* opcional;
        bool mascaras;
        RutaConsulta ruta;
        const char* esperada;
        // Column the dialog searches on; empty for statement routes.
        const char* busquedaFinal;
        // An empty list means the rows are not read, as for tables or views where the demo data
        // decides the result.
        QStringList filas;   // what the composed query reads back
    } casos[] = {
        {"mascara de articulos", "V_MA_ARTICULOS", "", "", "", true, RutaConsulta::Mascara,
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 "
         "ORDER BY DESCRIPCION",
         "DESCRIPCION", {}},
        {"mascara con el filtro del llamador", "lk_precios", "PRECIO > 2", "", "", true, RutaConsulta::Mascara,
         "SELECT TOP 1000 DESCRIPCION,CODIGO FROM LK_PRECIOS  with(nolock)  WHERE  (PRECIO > 2)  ORDER BY "
         "DESCRIPCION",
         "DESCRIPCION", {"Arandela|B2", "Tornillo|A1"}},
        {"el filtro de la mascara manda", " LK_BARATOS ", "PRECIO > 2", "", "", true, RutaConsulta::Mascara,
         "SELECT TOP 1000 DESCRIPCION,CODIGO FROM LK_BARATOS  with(nolock)  WHERE PRECIO < 6 ORDER BY DESCRIPCION",
         "DESCRIPCION", {"Arandela|B2", "Clavo|C3"}},
        {"busqueda del llamador", "LK_PRECIOS", "", "CODIGO", "", true, RutaConsulta::Mascara,
         "SELECT TOP 1000 DESCRIPCION,CODIGO FROM LK_PRECIOS  with(nolock)  ORDER BY CODIGO", "CODIGO",
         {"Tornillo|A1", "Arandela|B2", "Clavo|C3"}},
        {"mascara sin columnas con busqueda", "LK_SINCAMPOS", "", "CODIGO", "", true, RutaConsulta::Mascara,
         "SELECT TOP 1000 * FROM LK_SINCAMPOS  with(nolock)  ORDER BY CODIGO", "CODIGO", {}},
        {"lista fija", "V_TA_Unidad", "", "XX", "", false, RutaConsulta::Fija,
         "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_Unidad  ORDER BY IdUnidad", "IdUnidad", {}},
        {"columnas de la tabla", "LK_PRECIOS", "", "", "", false, RutaConsulta::Columnas,
         "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM LK_PRECIOS  ORDER BY DESCRIPCION", "DESCRIPCION",
         {"5|Arandela|B2", "1|Clavo|C3", "10|Tornillo|A1"}},
        {"columnas con ID tomado", "v_mv_mutuales", "", "", "", false, RutaConsulta::Columnas,
         "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO,ID FROM v_mv_mutuales  ORDER BY DESCRIPCION", "DESCRIPCION",
         {"5|Arandela|B2|2", "1|Clavo|C3|3", "10|Tornillo|A1|1"}},
        {"columnas con filtro", "LK_PRECIOS", "CODIGO <> 'A1'", "", "", false, RutaConsulta::Columnas,
         "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM LK_PRECIOS WHERE   (CODIGO <> 'A1')  ORDER BY DESCRIPCION",
         "DESCRIPCION", {"5|Arandela|B2", "1|Clavo|C3"}},
        {"tabla sin filas", "LK_VACIA", "", "", "", false, RutaConsulta::Columnas,
         "SELECT TOP 1000 NOMBRE,CODIGO FROM LK_VACIA  ORDER BY NOMBRE", "NOMBRE", {}},
        {"columnas con nombres que piden corchetes", "LK_RARA", "", "", "", false, RutaConsulta::Columnas,
         "SELECT TOP 1000 [x]]y],[Razon, Social] FROM LK_RARA  ORDER BY [Razon, Social]", "[Razon, Social]",
         {"A2|Alvarez", "P1|Perez"}},
        {"mascara con nombres entre corchetes", "LK_RARA", "", "", "", true, RutaConsulta::Mascara,
         "SELECT TOP 1000 [Razon, Social],[x]]y] FROM LK_RARA  with(nolock)  ORDER BY [Razon, Social]",
         "[Razon, Social]", {"Alvarez|A2", "Perez|P1"}},
        {"sentencia opcional sin mascara", "LK_OTRA", "", "", "select CODIGO from LK_PRECIOS ", true,
         RutaConsulta::SentenciaOpcional, "select CODIGO from LK_PRECIOS ", "", {"A1", "B2", "C3"}},
        {"sentencia con orden", "select CODIGO from LK_PRECIOS order by PRECIO", "PRECIO > 2", "", "", true,
         RutaConsulta::Sentencia, "select CODIGO from LK_PRECIOS  WHERE (PRECIO > 2) order by PRECIO", "",
         {"B2", "A1"}},
        {"sentencia que ya filtra con OR", "select CODIGO from LK_PRECIOS where PRECIO = 1 or PRECIO = 10",
         "CODIGO <> 'C3'", "", "", true, RutaConsulta::Sentencia,
         "select CODIGO from LK_PRECIOS where (PRECIO = 1 or PRECIO = 10) and (CODIGO <> 'C3')", "", {"A1"}},
        {"filtro con O y comentario al final", "select CODIGO from LK_PRECIOS where PRECIO = 1 or PRECIO = 10 order by "
         "PRECIO", "CODIGO = 'C3' or CODIGO = 'B2' -- no A1", "", "", true, RutaConsulta::Sentencia,
         "select CODIGO from LK_PRECIOS where (PRECIO = 1 or PRECIO = 10) and (CODIGO = 'C3' or CODIGO = 'B2'  ) "
         "order by PRECIO", "", {"C3"}},
        {"filtro con su WHERE", "select CODIGO from LK_PRECIOS", "WHERE PRECIO < 6", "", "", true,
         RutaConsulta::Sentencia, "select CODIGO from LK_PRECIOS WHERE ( PRECIO < 6)", "", {"B2", "C3"}},
        {"ORDER BY dentro de un literal", "select CODIGO from LK_PRECIOS where DESCRIPCION <> ' order by x'",
         "PRECIO = 5", "", "", true, RutaConsulta::Sentencia,
         "select CODIGO from LK_PRECIOS where (DESCRIPCION <> ' order by x') and (PRECIO = 5)", "", {"B2"}},
        {"WHERE y ORDER BY solo dentro de una subconsulta",
         "select CODIGO from (select CODIGO, PRECIO from LK_PRECIOS where PRECIO > 1 order by PRECIO) t",
         "PRECIO < 10", "", "", true, RutaConsulta::Sentencia,
         "select CODIGO from (select CODIGO, PRECIO from LK_PRECIOS where PRECIO > 1 order by PRECIO) t WHERE "
         "(PRECIO < 10)",
         "", {"B2"}},
        {"sentencia con punto y coma y GROUP BY", "select CODIGO, count(*) from LK_PRECIOS group by CODIGO;",
         "PRECIO > 2", "", "", true, RutaConsulta::Sentencia,
         "select CODIGO, count(*) from LK_PRECIOS  WHERE (PRECIO > 2) group by CODIGO;", "", {"A1|1", "B2|1"}},
        // A filter that would close the statement's parentheses is refused, never joined.
        {"filtro con parentesis sin pareja", "select CODIGO from LK_PRECIOS where PRECIO = 1", "PRECIO = 1) or (1 = 1",
         "", "", true, RutaConsulta::Rechazada, "", "", {}},
        // The engine reads "@a(')" as one parameter: its ") OR 1=1 OR (" is no literal.
        {"filtro con un parametro del motor", "select CODIGO from LK_PRECIOS where PRECIO = 1",
         "@a(') ) OR 1=1 OR ( @b(')", "", "", true, RutaConsulta::Rechazada, "", "", {}},
        {"articulos en un literal y entre corchetes",
         "select CODIGO from LK_PRECIOS where DESCRIPCION <> 'V_MA_ARTICULOS' and [V_MA_ARTICULOS].x is null", "",
         "", "", true, RutaConsulta::Sentencia,
         "select CODIGO from LK_PRECIOS where DESCRIPCION <> 'V_MA_ARTICULOS' and [VT_MA_ARTICULOS].x is null", "",
         {}},
        {"sentencia de articulos", "select count(*) from v_ma_articulos", "", "", "", true, RutaConsulta::Sentencia,
         "select count(*) from VT_MA_ARTICULOS", "", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        PedidoConsulta p;
        p.SQL = QString::fromUtf8(c.sql);
        // Wrapping here matters: the statement route only joins a filter it can see as enclosed,
        // and the mismatched-parenthesis case relies on EnvolverWhere leaving it bare.
        p.Where = EnvolverWhere(QString::fromUtf8(c.where));
        p.CampoBusqueda = QString::fromUtf8(c.busqueda);
        p.SentenciaOpcional = QString::fromUtf8(c.opcional);
        p.usarMascaras = c.mascaras;
        p.rutaMascaras = ruta;
        // Composition reads the database, which lets the column route list a table's columns.
        const ConsultaCompuesta r = ComponerConsulta(p, db::gDB());
        EXPECT_EQ(r.ruta, c.ruta);
        EXPECT_EQ(r.sql, QString::fromUtf8(c.esperada));
        EXPECT_EQ(r.campoBusqueda, QString::fromUtf8(c.busquedaFinal));
        // Rows are read only where the case fixes them, so an empty expectation checks text only.
        if (!c.filas.isEmpty()) {
            EXPECT_EQ(Filas(r.sql), c.filas);
        }
    }
}

// A refused filter gives an empty statement and a message that names the cause. An unclosed block
// comment is reported as something left unclosed, and an unbound ":x" is reported by its name.
TEST_F(RutasDeConsulta, UnFiltroQueNoSeEncierraSeRechazaDiciendoPorQue) {
    PedidoConsulta p;
    p.SQL = QStringLiteral("select CODIGO from LK_PRECIOS where PRECIO = 1");
    p.Where = EnvolverWhere(QStringLiteral("CODIGO = 'A1' /* sin fin"));
    const ConsultaCompuesta r = ComponerConsulta(p, db::gDB());
    EXPECT_EQ(r.ruta, RutaConsulta::Rechazada);
    EXPECT_EQ(r.mensaje, QString::fromUtf8("El filtro de la consulta no se puede aplicar: un texto, un nombre o un "
                                           "comentario queda sin cerrar."));
    EXPECT_TRUE(r.sql.isEmpty());
    p.Where = EnvolverWhere(QStringLiteral("PRECIO = 5 OR :x"));
    EXPECT_EQ(ComponerConsulta(p, db::gDB()).mensaje,
              QString::fromUtf8("El filtro de la consulta no se puede aplicar: el parámetro \":x\" no tiene valor."));
}

// p.limite replaces the default 1000 cap, so the mask reads the same five rows as a direct LIMIT 5
// over non-suspended articles.
TEST_F(RutasDeConsulta, LaMascaraDeArticulosLeeLoQueLeeLaTablaSinSuspendidos) {
    PedidoConsulta p;
    p.SQL = QStringLiteral("V_MA_ARTICULOS");
    p.usarMascaras = true;
    p.rutaMascaras = ruta;
    p.limite = 5;
    const QStringList filas = Filas(ComponerConsulta(p, db::gDB()).sql);
    EXPECT_FALSE(filas.isEmpty());
    EXPECT_EQ(filas, Filas(QStringLiteral("SELECT DESCRIPCION, IDARTICULO FROM MA_ARTICULOS WHERE SUSPENDIDO = 0 "
                                          "ORDER BY DESCRIPCION LIMIT 5")));
}

// All five bad masks give the same configuration message and no statement.
TEST_F(RutasDeConsulta, MascaraSinComaNiBusquedaOConNombresQueNoSonColumnasSeRechaza) {
    for (const char* tabla : {"LK_SINCAMPOS", "LK_UNA", "LK_MALA", "LK_PRECIOS --", "LK_ESTRELLA"}) {
        PedidoConsulta p;
        p.SQL = QLatin1String(tabla);
        p.usarMascaras = true;
        p.rutaMascaras = ruta;
        const ConsultaCompuesta r = ComponerConsulta(p, db::gDB());
        EXPECT_EQ(r.ruta, RutaConsulta::Rechazada) << tabla;
        EXPECT_EQ(r.mensaje, QStringLiteral("Debe configurar la consulta para esta tabla")) << tabla;
        EXPECT_TRUE(r.sql.isEmpty()) << tabla;
    }
    // LK_PRECIOS still has its three rows, so the DELETE written in the MALA mask's columns never
    // ran.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM LK_PRECIOS")), QStringList{QStringLiteral("3")});
}

// A mask file that does not exist does not stop the lookup: V_TA_Unidad falls back to its fixed
// list even with masks on.
TEST_F(RutasDeConsulta, SinArchivoDeMascarasSeComponeDesdeLaTabla) {
    PedidoConsulta p;
    p.SQL = QStringLiteral("V_TA_Unidad");
    p.usarMascaras = true;
    p.rutaMascaras = entorno().Ruta(QStringLiteral("no_esta.qxv"));
    EXPECT_EQ(ComponerConsulta(p, db::gDB()).ruta, RutaConsulta::Fija);
}

// A lookup over a compound statement: the caller's filter and then an F5
// search restrict every row of its result, whichever branch gave it and
// whatever WHERE its first branch has. The rows expected are the engine's
// rows of the compound, filtered here.
TEST_F(RutasDeConsulta, UnaConsultaCompuestaSeFiltraEntera) {
    // LK_OTROS repeats LK_PRECIOS's row "A1, Tornillo, 10" exactly, so UNION keeps it once. Its
    // lowercase "tapa" checks that the F5 search ignores case.
    Ejecutar(QStringLiteral("CREATE TABLE LK_OTROS (ID INTEGER, CODIGO VARCHAR(4), DESCRIPCION VARCHAR(40), "
                            "PRECIO INTEGER)"));
    Ejecutar(QStringLiteral("INSERT INTO LK_OTROS VALUES (7, 'T7', 'Tuerca', 3), (8, 'A1', 'Tornillo', 10), "
                            "(9, 'C9', 'Clavija', 8), (10, 'D4', 'tapa', 2)"));
    const QString lista = QStringLiteral("SELECT CODIGO, DESCRIPCION, PRECIO FROM ");
    const struct {
        QString sql;
        bool ordenada;
    } compuestas[] = {
        {lista + "LK_PRECIOS UNION " + lista + "LK_OTROS", false},
        {lista + "LK_PRECIOS WHERE PRECIO > 1 UNION " + lista + "LK_OTROS ORDER BY CODIGO", true},
        {lista + "LK_PRECIOS WHERE PRECIO > 1 OR CODIGO = 'C3' UNION ALL " + lista +
             "LK_OTROS WHERE PRECIO < 10 EXCEPT " + lista + "LK_PRECIOS WHERE CODIGO = 'B2' ORDER BY 2 DESC, 1",
         true},
    };
    // Keeps the rows whose cells, split on "|", pass the predicate.
    const auto filtrar = [](const QStringList& filas, const std::function<bool(const QStringList&)>& pasa) {
        QStringList r;
        for (const QString& f : filas)
            if (pasa(f.split(QLatin1Char('|')))) r << f;
        return r;
    };
    // Without ORDER BY the engine's row order is not fixed, so both lists are sorted before
    // comparing.
    const auto comparar = [](QStringList vistas, QStringList esperadas, bool ordenada) {
        if (!ordenada) {
            vistas.sort();
            esperadas.sort();
        }
        EXPECT_EQ(vistas, esperadas);
    };
    for (const auto& c : compuestas) {
        SCOPED_TRACE(qPrintable(c.sql));
        const QStringList todas = Filas(c.sql);
        // More than three rows, so the filter has rows to drop.
        ASSERT_GT(todas.size(), 3);
        // Mirrors the SQL filter on the cells, where cell 2 is PRECIO and cell 0 is CODIGO. In the
        // first compound the six union rows narrow to A1, C3, T7 and D4.
        const QStringList conFiltro = filtrar(todas, [](const QStringList& f) {
            return f[2].toInt() < 5 || f[0] == QLatin1String("A1");
        });
        PedidoConsulta p;
        p.SQL = c.sql;
        p.Where = EnvolverWhere(QStringLiteral("PRECIO < 5 or CODIGO = 'A1'"));
        const ConsultaCompuesta r = ComponerConsulta(p, db::gDB());
        // The filter must reach rows from every branch, including those of a second branch with
        // its own WHERE.
        ASSERT_EQ(r.ruta, RutaConsulta::Sentencia) << qPrintable(r.mensaje);
        comparar(Filas(r.sql), conFiltro, c.ordenada);

        // F5 on the description with "t": every row of the filtered result
        // whose description starts so, from either branch.
        const std::optional<QString> buscada = ConsultaConBusqueda(
            r.sql, QStringLiteral("DESCRIPCION"), QStringLiteral("t"), false,
            [](const QString& v) { return ado::sql::Literal(v); });
        // The F5 search wraps the filtered statement again. Each typed value is quoted through the
        // engine's literal helper.
        ASSERT_TRUE(buscada.has_value());
        // The match is case-insensitive, so in the first compound Tornillo, Tuerca and tapa pass
        // and Clavo does not.
        const QStringList esperadas = filtrar(conFiltro, [](const QStringList& f) {
            return f[1].startsWith(QLatin1Char('t'), Qt::CaseInsensitive);
        });
        ASSERT_FALSE(esperadas.isEmpty());
        comparar(Filas(*buscada), esperadas, c.ordenada);
    }

    // An order the derived table would not keep is refused with its reason.
    PedidoConsulta p;
    // The order names a column through one branch's table, LK_PRECIOS.CODIGO.
    p.SQL = lista + "LK_PRECIOS UNION " + lista + "LK_OTROS ORDER BY LK_PRECIOS.CODIGO";
    p.Where = EnvolverWhere(QStringLiteral("PRECIO < 5"));
    const ConsultaCompuesta r = ComponerConsulta(p, db::gDB());
    EXPECT_EQ(r.ruta, RutaConsulta::Rechazada);
    EXPECT_TRUE(r.sql.isEmpty());
    // Only the start of the message is fixed; the rest may vary.
    EXPECT_TRUE(r.mensaje.startsWith(QStringLiteral("El filtro de la consulta no se puede aplicar: el ORDER BY")))
        << qPrintable(r.mensaje);
}

// A source that cuts its rows (LIMIT, OFFSET), plain or compound, ordered or
// not: the caller's filter, then an F5 search, choose among all its rows, and
// its order and cut apply to what they let through. The rows expected are
// the engine's rows of the uncut source, filtered, ordered and cut here.
TEST_F(RutasDeConsulta, UnaConsultaQueCortaSusFilasSeFiltraAntesDelCorte) {
    // Adds B8, priced 9, so that the price filter has one more row to drop before the cut.
    Ejecutar(QStringLiteral("CREATE TABLE LK_OTROS (ID INTEGER, CODIGO VARCHAR(4), DESCRIPCION VARCHAR(40), "
                            "PRECIO INTEGER)"));
    Ejecutar(QStringLiteral("INSERT INTO LK_OTROS VALUES (7, 'T7', 'Tuerca', 3), (8, 'A1', 'Tornillo', 10), "
                            "(9, 'C9', 'Clavija', 8), (10, 'D4', 'tapa', 2), (11, 'B8', 'Bulon', 9)"));
    const QString lista = QStringLiteral("SELECT CODIGO, DESCRIPCION, PRECIO FROM ");
    const QString otros = lista + QStringLiteral("LK_OTROS");
    const QString union_ = lista + QStringLiteral("LK_PRECIOS UNION ") + otros;
    // Order by CODIGO; SinOrden leaves the engine free to choose which rows survive the cut.
    enum Orden { SinOrden, Sube, Baja };
    const struct {
        QString sql;
        QString entera;   // the same rows uncut and unordered
        Orden orden;      // by CODIGO
        int salto, limite;
    } fuentes[] = {
        {otros + " LIMIT 2", otros, SinOrden, 0, 2},
        {otros + " ORDER BY CODIGO LIMIT 2", otros, Sube, 0, 2},
        {otros + " WHERE PRECIO < 11 ORDER BY CODIGO DESC LIMIT 2 OFFSET 1", otros + " WHERE PRECIO < 11", Baja, 1, 2},
        {otros + " ORDER BY CODIGO LIMIT 1, 2", otros, Sube, 1, 2},
        {union_ + " LIMIT 3", union_, SinOrden, 0, 3},
        {union_ + " ORDER BY CODIGO LIMIT 2", union_, Sube, 0, 2},
        {union_ + " ORDER BY 1 DESC LIMIT 2 OFFSET 1", union_, Baja, 1, 2},
        {union_ + " LIMIT 2 OFFSET 1", union_, SinOrden, 1, 2},
    };
    // Every row starts with its CODIGO, so sorting whole rows orders them by code. For the plain
    // source, the filtered rows are T7, A1 and D4. Sube with limit 2 gives A1 and D4; Baja
    // skipping 1 gives D4 and A1.
    const auto cortar = [](QStringList filas, Orden orden, int salto, int limite) {
        if (orden != SinOrden) {
            std::sort(filas.begin(), filas.end());
            if (orden == Baja) std::reverse(filas.begin(), filas.end());
        }
        return filas.mid(salto, limite);
    };
    // With an order the rows must match exactly. Without one, only the count and membership can be
    // checked.
    const auto comparar = [](const QStringList& vistas, const QStringList& todas, Orden orden, int salto, int limite,
                             const QStringList& esperadas) {
        if (orden != SinOrden) {
            EXPECT_EQ(vistas, esperadas);
            return;
        }
        // Unordered, the engine picks which: as many as the cut leaves, each one that passes.
        EXPECT_EQ(vistas.size(), qMax(0, qMin<int>(limite, int(todas.size()) - salto)));
        for (const QString& f : vistas) EXPECT_TRUE(todas.contains(f)) << qPrintable(f);
    };
    for (const auto& c : fuentes) {
        SCOPED_TRACE(qPrintable(c.sql));
        QStringList conFiltro;
        // The expected rows come from the uncut source, so the filter chooses among all of them
        // before any LIMIT or OFFSET.
        for (const QString& f : Filas(c.entera)) {
            const QStringList k = f.split(QLatin1Char('|'));
            if (k[2].toInt() < 5 || k[0] == QLatin1String("A1")) conFiltro << f;
        }
        // At least salto + 2 rows, so the cut still leaves two to compare.
        ASSERT_GT(conFiltro.size(), c.salto + 1);
        PedidoConsulta p;
        p.SQL = c.sql;
        p.Where = EnvolverWhere(QStringLiteral("PRECIO < 5 or CODIGO = 'A1'"));
        const ConsultaCompuesta r = ComponerConsulta(p, db::gDB());
        // "LIMIT 1, 2" must be read as skip 1 and take 2, which matches salto 1 and limite 2 in
        // its entry.
        ASSERT_EQ(r.ruta, RutaConsulta::Sentencia) << qPrintable(r.mensaje);
        comparar(Filas(r.sql), conFiltro, c.orden, c.salto, c.limite, cortar(conFiltro, c.orden, c.salto, c.limite));

        const std::optional<QString> buscada = ConsultaConBusqueda(
            r.sql, QStringLiteral("DESCRIPCION"), QStringLiteral("t"), false,
            [](const QString& v) { return ado::sql::Literal(v); });
        ASSERT_TRUE(buscada.has_value());
        QStringList conT;
        for (const QString& f : conFiltro)
            if (f.section(QLatin1Char('|'), 1, 1).startsWith(QLatin1Char('t'), Qt::CaseInsensitive)) conT << f;
        // At least one row beyond the offset, so the searched result is not trivially empty.
        ASSERT_GT(conT.size(), c.salto);
        comparar(Filas(*buscada), conT, c.orden, c.salto, c.limite, cortar(conT, c.orden, c.salto, c.limite));
    }
}

}  // namespace
