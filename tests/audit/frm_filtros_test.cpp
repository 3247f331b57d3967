// Saved views on the demo database: lists, entry points, saving and the SQL views.
#include "audit/apoyo_demo.h"
#include "audit/apoyo_reemplazos.h"
#include "audit/apoyo_texto.h"
#include "audit/frm_filtros.h"
#include "audit/sql_vista.h"
#include "db/sesion.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Fixture for saved views on the demo database, logged in as ADMINISTRADOR. For its whole life a
// scripted designer is installed: each time the code under test would show the filter designer,
// the tab asked for is appended to pestanas, and alMostrar, when set, may edit the form before the
// designer returns. Both start empty in every test.
class Vistas : public prueba::AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        // GrabarVista stamps this user into the saved view's information line;
        // GrabarCreaFilasFavoritaYVistaSql expects it to end with "usuario: ADMINISTRADOR".
        db::sesion().gUsuarioLogeado = QStringLiteral("ADMINISTRADOR");
        // The lambda reaches pestanas and alMostrar through this, so it must not outlive the
        // fixture's members.
        disenador_.emplace([this](audit::FrmFiltros& f, int pestana) {
            pestanas << pestana;
            if (alMostrar)
                alMostrar(f);
        });
    }
    void TearDown() override {
        // The designer goes first, while the members its lambda uses still exist and before the
        // base class takes the demo environment down.
        disenador_.reset();
        AuditConDemo::TearDown();
    }
    // A fresh form on ss_auditoria whose mandatory fields are usuario and fechahora, joined with
    // kSeparadorVista. Each call gives an independent form, so no check reads the ret* results
    // left by another form.
    static audit::FrmFiltros Disenador() {
        audit::FrmFiltros f;
        f.Tabla = QStringLiteral("ss_auditoria");
        f.CamposObligatorios = QStringLiteral("usuario") + audit::kSeparadorVista + QStringLiteral("fechahora");
        return f;
    }
    // Wraps any SELECT as a derived table and counts its rows, so two queries can be compared by
    // size; if Columna gives no value, value(0) is an empty string and the count reads as 0.
    qint64 Cuenta(const QString& sql) { return Columna(QStringLiteral("SELECT count(*) FROM (") + sql +
                                                       QStringLiteral(") x")).value(0).toLongLong(); }
    // One entry per showing of the designer, holding its tab; empty means the designer never
    // opened.
    QList<int> pestanas;
    std::function<void(audit::FrmFiltros&)> alMostrar;

private:
    // Held in an optional so SetUp builds it after the base setup and TearDown destroys it before
    // the base teardown.
    std::optional<prueba::DisenadorGuionado> disenador_;
};

// Of the four rows added, CCX has no CC_ prefix and CC_Ajena belongs to the program "otro", so
// neither is listed; CC_FAVORITAS counts as a view named FAVORITAS, while the lowercase cc_fav_
// row adds no name. The other three names come from the demo, four in all, and favorita must be
// set.
TEST_F(Vistas, ListaDeVistasDelPrograma) {
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO, POLITICANEGOCIO) VALUES "
        "('CCX', 'vqauditoria', 'TPV', 0), ('CC_Ajena', 'otro', 'TPV', 0), ('CC_FAVORITAS', 'vqauditoria', 'TPV', 0), "
        "('cc_fav_Altas y bajas', 'vqauditoria', 'TPV', 0)"));
    // The list is read by program name: only rows whose VALOR is vqauditoria are candidates.
    const audit::ListaVistas l = audit::LeerListaVistas(QStringLiteral("vqauditoria"));
    EXPECT_EQ(l.nombres.size(), 4) << qPrintable(l.nombres.join(QLatin1Char('|')));
    EXPECT_TRUE(l.nombres.contains(QStringLiteral("Completa")));
    EXPECT_TRUE(l.nombres.contains(QStringLiteral("Altas y bajas")));
    EXPECT_TRUE(l.nombres.contains(QStringLiteral("Facturas ANA")));
    EXPECT_TRUE(l.nombres.contains(QStringLiteral("FAVORITAS")));
    EXPECT_FALSE(l.favorita.isEmpty());
    // A program with no rows gets an empty list.
    EXPECT_TRUE(audit::LeerListaVistas(QStringLiteral("nadie")).nombres.isEmpty());
}

// Completa has no criteria and orders by fechaHora descending, so retWhere is just two spaces and
// the SQL view returns every audit row. The designer is never shown because the view does not ask
// for filters.
TEST_F(Vistas, VtpSqlDeLasVistasDeLaDemo) {
    audit::FrmFiltros f = Disenador();
    const QString sql = f.VTP_Sql(QStringLiteral("Completa"), QStringLiteral("vqauditoria"));
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM [VTP_vqauditoria_Completa]   order by  [fechaHora]  desc"));
    EXPECT_EQ(f.retNombreVista, QStringLiteral("VTP_vqauditoria_Completa"));
    EXPECT_EQ(f.retWhere, QStringLiteral("  "));
    EXPECT_EQ(f.retOrderBy, QStringLiteral(" order by  [fechaHora]  desc"));
    EXPECT_EQ(Cuenta(sql), Cuenta(QStringLiteral("SELECT * FROM ss_auditoria")));
    EXPECT_TRUE(pestanas.isEmpty());

    audit::FrmFiltros g = Disenador();
    // An empty program falls back to vqauditoria, as retNombreVista shows, and spaces are dropped
    // from the view name: "Altas y bajas" becomes VTP_vqauditoria_Altasybajas.
    const QString altas = g.VTP_Sql(QStringLiteral("Altas y bajas"), QString());
    EXPECT_EQ(g.retNombreVista, QStringLiteral("VTP_vqauditoria_Altasybajas"));
    EXPECT_EQ(Cuenta(altas), Cuenta(QStringLiteral("SELECT * FROM ss_auditoria WHERE Accion IN ('Alta','Baja')")));
    // The saved field list splits into 11 names on kSeparadorVista.
    EXPECT_EQ(g.VTP_Campos(QStringLiteral("Altas y bajas"), QString()).split(audit::kSeparadorVista).size(), 11);
    EXPECT_FALSE(g.VTP_PideFiltros(QStringLiteral("Altas y bajas"), QString()));

    // Names that are no saved view of this program run nothing.
    for (const char* nombre : {"", "No existe", "Completa'--", "Completa]"}) {
        // Each name is looked up among the saved views: an empty name, an unknown one, and names
        // carrying a quote and comment or a closing bracket all give an empty query.
        audit::FrmFiltros h = Disenador();
        EXPECT_EQ(h.VTP_Sql(QString::fromLatin1(nombre), QStringLiteral("vqauditoria")), QString()) << nombre;
    }
    audit::FrmFiltros otro = Disenador();
    // Completa exists, but its row names vqauditoria, so asking for it as another program finds
    // nothing.
    EXPECT_EQ(otro.VTP_Sql(QStringLiteral("Completa"), QStringLiteral("otroprograma")), QString());
}

TEST_F(Vistas, GrabarCreaFilasFavoritaYVistaSql) {
    audit::FrmFiltros f = Disenador();
    // The name is trimmed: the keys written are CC_Por usuario and CC_FAV_Por usuario, without the
    // outer spaces.
    f.cboFiltros = QStringLiteral("  Por usuario ");
    f.vista.tabla = QStringLiteral("ss_auditoria");
    f.vista.campos = {QStringLiteral("fechaHora"), QStringLiteral("Usuario"), QStringLiteral("Accion")};
    f.vista.criterios = {{QStringLiteral("usuario"), QStringLiteral("Igual a"), QStringLiteral("ANA"),
                          QStringLiteral(" Y ")}};
    f.vista.campoOrden = QStringLiteral("fechaHora");
    // Passing true also writes the favourite marker row; without GrabarSinAviso the operator is
    // told once that it was saved.
    ASSERT_TRUE(f.GrabarVista(true));
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas[0].texto, QStringLiteral("Grabado correctamente"));

    // Both rows carry the program as VALOR, group TPV and policy 0; ordering by key puts CC_FAV_
    // first.
    EXPECT_EQ(Columna(QStringLiteral("SELECT CLAVE || '|' || VALOR || '|' || GRUPO || '|' || POLITICANEGOCIO FROM "
                                     "TA_CONFIGURACION WHERE CLAVE LIKE '%Por usuario' ORDER BY CLAVE")),
              (QStringList{QStringLiteral("CC_FAV_Por usuario|vqauditoria|TPV|0"),
                           QStringLiteral("CC_Por usuario|vqauditoria|TPV|0")}));
    QString aux;
    // CfgEspecial returns the row's VALOR and fills aux with the stored definition, which
    // LeerDefinicionVista turns back into fields, criteria and information.
    EXPECT_EQ(f.CfgEspecial(QStringLiteral("CC_Por usuario"), aux), QStringLiteral("vqauditoria"));
    const audit::DefinicionVista leida = audit::LeerDefinicionVista(aux);
    // The mandatory fields were put back.
    EXPECT_EQ(leida.campos, (QStringList{QStringLiteral("fechaHora"), QStringLiteral("Usuario"),
                                         QStringLiteral("Accion"), QStringLiteral("menu")}));
    ASSERT_EQ(leida.criterios.size(), 1);
    EXPECT_TRUE(leida.informacion.endsWith(QStringLiteral("usuario: ADMINISTRADOR")));

    const qint64 deAna = Cuenta(QStringLiteral("SELECT * FROM ss_auditoria WHERE Usuario = 'ANA'"));
    // At least one ANA row is needed, or comparing two zero counts would prove nothing.
    ASSERT_GT(deAna, 0);
    // The SQL view built from the single criterion usuario = ANA returns exactly ANA's rows.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT * FROM VTP_vqauditoria_Porusuario")), deAna);

    // A failing SQL view keeps the old one; the script file is gone.
    f.vista.avanzada = true;
    // Creating a view that names a missing column fails, and VTP_vqauditoria_Porusuario still
    // returns the same rows as before.
    f.vista.consulta = QStringLiteral("SELECT NoEsColumna FROM ss_auditoria");
    EXPECT_FALSE(f.VTP_CrearVista());
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT * FROM VTP_vqauditoria_Porusuario")), deAna);
    // Two statements separated by a semicolon are refused, so the DELETE never runs and the old
    // view stays.
    f.vista.consulta = QStringLiteral("SELECT * FROM ss_auditoria; DELETE FROM ss_auditoria");
    EXPECT_FALSE(f.VTP_CrearVista());
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT * FROM VTP_vqauditoria_Porusuario")), deAna);
    // Neither failure may leave a .tmp script file in the environment folder.
    EXPECT_TRUE(QDir(entorno().Carpeta()).entryList({QStringLiteral("*.tmp")}).isEmpty());

    // Saving again with the box clear removes the marker; deleting removes everything.
    f.vista.avanzada = false;
    // GrabarSinAviso skips the confirmation; saving with false deletes the CC_FAV_ row but keeps
    // the view.
    f.GrabarSinAviso = true;
    ASSERT_TRUE(f.GrabarVista(false));
    EXPECT_EQ(Columna(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'CC_FAV_Por%'")), QStringList());
    // Deleting removes both configuration rows and drops the SQL view.
    ASSERT_TRUE(f.BorrarVista(QStringLiteral("Por usuario")));
    EXPECT_EQ(Columna(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE LIKE '%Por usuario'")), QStringList());
    EXPECT_FALSE(ExisteObjeto(QStringLiteral("VTP_vqauditoria_Porusuario")));
}

// Each case must be refused before anything is written: one warning with its exact text, no
// configuration row, no SQL view, and ss_auditoria keeping its row count.
TEST_F(Vistas, LoQueNoSeLeeIgualOConsultaQueNoEsUnaSelectNoSeGraba) {
    // Row count before any case, compared as text after each one.
    const QString filas = Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria")).value(0);
    struct Caso {
        const char* nombre;
        std::function<void(audit::DefinicionVista&)> cambio;
        QString aviso;
    } casos[] = {
        {"sin punto y coma",
         [](audit::DefinicionVista& d) {
             d.avanzada = true;
             // With no semicolon the second statement is still found by its keyword, DELETE.
             d.consulta = QStringLiteral("SELECT * FROM ss_auditoria DELETE FROM ss_auditoria");
         },
         QStringLiteral("La consulta avanzada no puede contener otra sentencia (DELETE).")},
        {"GO dentro de un texto",
         [](audit::DefinicionVista& d) {
             d.avanzada = true;
             // The GO sits inside a quoted text, yet standing on its own line it is still refused
             // as a batch separator.
             d.consulta = QStringLiteral("SELECT 'x\r\nGO\r\nDELETE FROM ss_auditoria --' AS a");
         },
         QStringLiteral("La consulta avanzada no puede contener separadores de lote (GO).")},
        {"comentario que imita una consulta avanzada",
         [](audit::DefinicionVista& d) { d.comentario = QStringLiteral("nota @XAvanzado @ZSELECT * FROM t"); },
         QStringLiteral("El comentario no puede contener \"@\".")},
    };
    for (const auto& c : casos) {
        audit::FrmFiltros f = Disenador();
        f.cboFiltros = QStringLiteral("Hostil");
        f.vista.tabla = QStringLiteral("ss_auditoria");
        f.vista.campos = {QStringLiteral("Usuario")};
        c.cambio(f.vista);
        // Cleared per case so the single expected warning is this case's own.
        entorno().Dialogos().preguntas.clear();
        EXPECT_FALSE(f.GrabarVista(true)) << c.nombre;
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1) << c.nombre;
        EXPECT_EQ(entorno().Dialogos().preguntas[0].texto, c.aviso) << c.nombre;
        EXPECT_EQ(Columna(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE LIKE '%Hostil'")), QStringList())
            << c.nombre;
        EXPECT_FALSE(ExisteObjeto(QStringLiteral("VTP_vqauditoria_Hostil"))) << c.nombre;
        // The SQL view's own road refuses it too.
        if (f.vista.avanzada) {
            EXPECT_FALSE(f.VTP_CrearVista()) << c.nombre;
        }
        EXPECT_EQ(Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria")).value(0), filas) << c.nombre;
    }
}

// The guard reads the advanced query as the script runner will run it: a
// lone surrogate (a "?" in the script file) and every line end (LF, CR LF, a
// lone CR) cut its lines and end a line comment where the runner's lines do,
// so a GO or a second statement behind them is refused, and the table they
// would change keeps its rows; what is one SELECT is saved and read.
TEST_F(Vistas, LaGuardiaLeeLaConsultaComoLaEjecutaElScript) {
    // A table that any refused script would change if it ran; its two rows must survive every
    // case.
    db::gDB().EjecutaConsultaSQL(QStringLiteral("CREATE TABLE victima (n INTEGER, t VARCHAR(10))"));
    db::gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO victima VALUES (1, 'a'), (2, 'b')"));
    const QStringList victima = {QStringLiteral("1|a"), QStringLiteral("2|b")};
    const auto filasVictima = [this] { return Columna(QStringLiteral("SELECT n || '|' || t FROM victima ORDER BY n")); };
    ASSERT_EQ(filasVictima(), victima);
    const QString filas = Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria")).value(0);
    // A lone low surrogate and a lone high surrogate, neither valid UTF-16 by itself.
    const QString sola(QChar(0xDC00)), alta(QChar(0xD800));
    const QString go = QStringLiteral("La consulta avanzada no puede contener separadores de lote (GO).");
    // Builds the warning for a second statement, naming the keyword found.
    const auto otra = [](const char* w) {
        return QStringLiteral("La consulta avanzada no puede contener otra sentencia (%1).").arg(QLatin1String(w));
    };
    const struct {
        QString consulta;
        QString aviso;
    } casos[] = {
        {"SELECT * FROM ss_auditoria -- " + sola + "\rGO\rDELETE FROM victima", go},
        {"SELECT * FROM ss_auditoria -- " + sola + "\r\nGO\r\nINSERT INTO victima VALUES (3, 'c')", go},
        {"SELECT * FROM ss_auditoria -- " + alta + "\nGO\nUPDATE victima SET t = 'z'", go},
        {"SELECT * FROM ss_auditoria -- " + alta + sola + sola + "\rDELETE FROM victima", otra("DELETE")},
        {"SELECT * FROM ss_auditoria -- x\rUPDATE victima SET t = 'z'", otra("UPDATE")},
        {"SELECT * FROM ss_auditoria /* " + sola + " */ --\r\n INSERT INTO victima VALUES (3, 'c')", otra("INSERT")},
    };
    // Each query hides a GO or a second statement behind a line comment that a lone surrogate or a
    // line end cuts short; each must be refused with its listed warning, create no view and leave
    // victima and ss_auditoria as they were.
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(QString(c.consulta).replace(sola, QStringLiteral("\\uDC00"))));
        audit::FrmFiltros f = Disenador();
        f.cboFiltros = QStringLiteral("Hostil");
        f.vista.tabla = QStringLiteral("ss_auditoria");
        f.vista.avanzada = true;
        f.vista.consulta = c.consulta;
        entorno().Dialogos().preguntas.clear();
        EXPECT_FALSE(f.GrabarVista(true));
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        EXPECT_EQ(entorno().Dialogos().preguntas[0].texto, c.aviso);
        // VTP_CrearVista applies the same refusal on its own.
        EXPECT_FALSE(f.VTP_CrearVista());
        EXPECT_FALSE(ExisteObjeto(QStringLiteral("VTP_vqauditoria_Hostil")));
        EXPECT_EQ(filasVictima(), victima);
        EXPECT_EQ(Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria")).value(0), filas);
    }

    // One SELECT, whatever its lone surrogates and line ends: saved, and its
    // SQL view reads what the runner wrote ("?" for each lone surrogate).
    audit::FrmFiltros f = Disenador();
    f.cboFiltros = QStringLiteral("Rara");
    f.vista.tabla = QStringLiteral("ss_auditoria");
    f.vista.avanzada = true;
    // All three line ends, lone surrogates in a comment and in a string, and a GO that only
    // follows "--" on its line: still one SELECT.
    f.vista.consulta = "SELECT *\rFROM ss_auditoria -- " + sola + "\r\nWHERE Usuario <> '" + sola + "'\n -- GO\r";
    entorno().Dialogos().preguntas.clear();
    ASSERT_TRUE(f.GrabarVista(false));
    // Every audit row passes the view's WHERE, which compares Usuario with the "?" the runner
    // wrote in place of the surrogate.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT * FROM VTP_vqauditoria_Rara")), filas.toLongLong());
    EXPECT_EQ(filasVictima(), victima);
}

// Values carrying LIKE wildcards (% and _), brackets, a backslash and a quote must match as plain
// substrings: the WHERE built for Contiene must count the same rows as instr, which has no
// wildcards. For "%", only '50%' may match, not '500'.
TEST_F(Vistas, ContieneEncuentraElTextoTalCual) {
    db::gDB().EjecutaConsultaSQL(QStringLiteral("CREATE TABLE notas (texto varchar(20))"));
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO notas VALUES ('50%'), ('500'), ('a_b'), ('axb'), ('[x]'), ('x'), ('c\\d'), ('cd'), ('O''B')"));
    // The only column, mapped to itself, so the criterion names a real field.
    audit::ColumnasFuente columnas;
    columnas.nombres.insert(QStringLiteral("texto"), QStringLiteral("texto"));
    for (const char* valor : {"50%", "%", "_", "a_b", "[x]", "[", "c\\d", "\\", "x", "O'B", "'"}) {
        const QString v = QString::fromLatin1(valor);
        // The clause is appended straight after FROM notas, so it carries its own where.
        const QString where = audit::ObtieneWhere(
            true, {{QStringLiteral("texto"), QStringLiteral("Contiene"), v, QString()}}, columnas, nullptr);
        EXPECT_EQ(Columna(QStringLiteral("SELECT count(*) FROM notas ") + where),
                  Columna(QStringLiteral("SELECT count(*) FROM notas WHERE instr(texto, ") + audit::LiteralTexto(v) +
                          QStringLiteral(") > 0")))
            << valor << qPrintable(where);
    }
}

// A name starting FAV_ would read as a favourite marker: saving it is refused, and the only key
// ending in FAV_Completa stays the existing CC_FAV_Completa.
TEST_F(Vistas, NombreQueSeConfundeConUnaFavoritaSeRechaza) {
    audit::FrmFiltros f = Disenador();
    f.cboFiltros = QStringLiteral("FAV_Completa");
    f.vista.tabla = QStringLiteral("ss_auditoria");
    f.vista.campos = {QStringLiteral("fechaHora")};
    EXPECT_FALSE(f.GrabarVista(false));
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas[0].texto,
              QStringLiteral("El nombre de la vista no puede comenzar con \"FAV_\"."));
    EXPECT_EQ(Columna(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE LIKE '%FAV_Completa'")),
              QStringList{QStringLiteral("CC_FAV_Completa")});
    // The favourite marker of "Completa" is no view to run.
    audit::FrmFiltros g = Disenador();
    // Asking for FAV_Completa as a view finds nothing to run.
    EXPECT_EQ(g.VTP_Sql(QStringLiteral("FAV_Completa"), QString()), QString());
}

// CC_Ajena belongs to the program "otro"; this program must neither overwrite nor delete it, and
// each refusal is told.
TEST_F(Vistas, ClaveDeOtroProgramaNoSeToca) {
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX, GRUPO, POLITICANEGOCIO) "
        "VALUES ('CC_Ajena', 'otro', 'suyo', 'X', 5)"));
    audit::FrmFiltros f = Disenador();
    f.cboFiltros = QStringLiteral("Ajena");
    f.vista.campos = {QStringLiteral("Usuario")};
    EXPECT_FALSE(f.GrabarVista(false));
    ASSERT_FALSE(entorno().Dialogos().preguntas.isEmpty());
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.contains(QStringLiteral("otro programa")));
    // Not a view of this program: nothing deleted, and the operator told so.
    EXPECT_FALSE(f.BorrarVista(QStringLiteral("Ajena")));
    EXPECT_TRUE(entorno().Dialogos().preguntas.last().texto.contains(QString::fromUtf8("no está guardada")));
    // VALOR, VALORAUX, GRUPO and POLITICANEGOCIO are exactly as inserted.
    EXPECT_EQ(Columna(QStringLiteral("SELECT VALOR || VALORAUX || GRUPO || POLITICANEGOCIO FROM TA_CONFIGURACION "
                                     "WHERE CLAVE = 'CC_Ajena'")),
              QStringList{QStringLiteral("otrosuyoX5")});

    audit::FrmFiltros g = Disenador();
    // A semicolon in the name is refused.
    g.cboFiltros = QStringLiteral("mal;nombre");
    EXPECT_FALSE(g.GrabarVista(false));

    // A missing key returns a single space and clears aux.
    QString aux = QStringLiteral("x");
    EXPECT_EQ(g.CfgEspecial(QStringLiteral("CC_NoEsta"), aux), QStringLiteral(" "));
    EXPECT_EQ(aux, QString());
    // With the database marked closed nothing is read: the result is empty and aux keeps its
    // value. The flag is set back so the teardown sees an open database.
    db::gDB().gOpenFlag = false;
    aux = QStringLiteral("x");
    EXPECT_EQ(g.CfgEspecial(QStringLiteral("CC_Completa"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("x"));
    db::gDB().gOpenFlag = true;
}

// The view stores its criterion but, since it asks for filters, its SQL view has no WHERE; reading
// it shows the designer on tab 2, where alMostrar changes ANA to LUIS, and the WHERE returned is
// built from the edited criterion.
TEST_F(Vistas, VistaQuePideFiltrosMuestraElDisenador) {
    audit::FrmFiltros f = Disenador();
    f.cboFiltros = QStringLiteral("Pide");
    f.vista.campos = {QStringLiteral("Usuario"), QStringLiteral("Accion")};
    f.vista.criterios = {{QStringLiteral("Usuario"), QStringLiteral("Igual a"), QStringLiteral("ANA"), QString()}};
    f.vista.pideFiltros = true;
    f.GrabarSinAviso = true;
    ASSERT_TRUE(f.GrabarVista(false));
    // The SQL view itself holds no WHERE.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT * FROM VTP_vqauditoria_Pide")),
              Cuenta(QStringLiteral("SELECT * FROM ss_auditoria")));

    alMostrar = [](audit::FrmFiltros& d) {
        ASSERT_EQ(d.vista.criterios.size(), 1);
        d.vista.criterios[0].valor = QStringLiteral("LUIS");
    };
    audit::FrmFiltros g = Disenador();
    const QString sql = g.VTP_Sql(QStringLiteral("Pide"), QString());
    EXPECT_EQ(pestanas, QList<int>{2});
    EXPECT_EQ(g.retWhere, QStringLiteral(" where   [Usuario] = 'LUIS'   "));
    EXPECT_EQ(Cuenta(sql), Cuenta(QStringLiteral("SELECT * FROM ss_auditoria WHERE Usuario = 'LUIS'")));
}

// A criterion on a field unknown to the table raises one warning titled with creasql; answered
// with Ignorar, that criterion is dropped and the WHERE keeps only the Usuario one.
TEST_F(Vistas, CampoDesconocidoEnUnCriterioSeAvisa) {
    audit::FrmFiltros f = Disenador();
    f.vista.criterios = {{QStringLiteral("NoExiste"), QStringLiteral("Igual a"), QStringLiteral("1"), QString()},
                         {QStringLiteral("Usuario"), QStringLiteral("Igual a"), QStringLiteral("ANA"), QString()}};
    entorno().Dialogos().Responder(ui::kIgnorar);
    EXPECT_EQ(f.ObtieneWhere(true), QStringLiteral(" where   [Usuario] = 'ANA'   "));
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].titulo.contains(QStringLiteral("creasql")));
}

}  // namespace
