// The grid's statement rewrites on tokens: an ordinary audit statement and
// one whose user condition holds a 100 kB typed text, through every text the
// grid builds for a page load (where text, paged FROM, probe, count, aliases);
// the embedded engine's adaptation of the page statement; and a condition
// nested n parentheses deep joined to a statement and adapted (the depth
// the engine refuses is refused without walking it).
#include "grid/lista_campos.h"
#include "grid/orden.h"
#include "grid/texto_paginado.h"
#include "platform/ado/sql/condicion.h"
#include "platform/ado/sqlite/adaptador.h"

#include <benchmark/benchmark.h>

namespace {

QString Sentencia(qsizetype largoUsuario) {
    return QStringLiteral("select * from [VTP_vqauditoria_Completa] where  Usuario =  '") +
           QString(largoUsuario, QLatin1Char('x')) +
           QStringLiteral("' and (fechaHora >= '01/01/2024 00:00:00'  and fechaHora <=   '31/01/2024 23:59:59')  "
                          "order by  [fechaHora]  desc ");
}

void CargaDePagina(benchmark::State& estado) {
    const QString sql = Sentencia(estado.range(0));
    const QString filtro = QStringLiteral(" CONVERT(NVARCHAR,[Usuario]) LIKE '%ana%'");
    const QString lista = QStringLiteral(" CONVERT(NVARCHAR|[fechaHora]|103) AS [fechaHora]| [Usuario]| [menu]");
    for (auto _ : estado) {
        const auto pares = grid::Equias(sql, nullptr);
        QString l = lista;
        grid::ArmarListaCampos(pares, l);
        grid::EntradaPaginado e;
        e.sql = sql;
        e.primaryKey = QStringLiteral("menu");
        e.pageSize = 4000;
        e.pagina = QStringLiteral("2");
        e.filtro = filtro;
        e.where = grid::ArmarWhere(sql, filtro);
        e.orderBy = grid::ArmarOrderBy({sql, {}, grid::kOrdenNatural, 1, {}});
        const QString from = grid::ArmarFromPaginado(e);
        benchmark::DoNotOptimize(grid::SentenciaPagina(l, from, e.where, e.orderBy));
        benchmark::DoNotOptimize(grid::ConsultaCuenta(grid::SentenciaConteo(sql, filtro, l)));
        benchmark::DoNotOptimize(grid::TextoSonda(sql));
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * sql.size() * 2);
}
BENCHMARK(CargaDePagina)->Arg(3)->Arg(100 * 1024)->Unit(benchmark::kMicrosecond);

// The page statement of the load above, as the embedded engine's adapter
// reads and writes it (once per text: the record layer keeps it).
void AdaptacionDePagina(benchmark::State& estado) {
    const QString sql = Sentencia(estado.range(0));
    grid::EntradaPaginado e;
    e.sql = sql;
    e.primaryKey = QStringLiteral("menu");
    e.pageSize = 4000;
    e.pagina = QStringLiteral("2");
    e.where = grid::ArmarWhere(sql, QString());
    e.orderBy = grid::ArmarOrderBy({sql, {}, grid::kOrdenNatural, 1, {}});
    const QString pagina =
        grid::SentenciaPagina(QStringLiteral(" CONVERT(NVARCHAR|[fechaHora]|103) AS [fechaHora]| [Usuario]| [menu]"),
                              grid::ArmarFromPaginado(e), e.where, e.orderBy);
    for (auto _ : estado) benchmark::DoNotOptimize(ado::sqlite::AdaptarSqlServer(pagina));
    estado.SetBytesProcessed(int64_t(estado.iterations()) * pagina.size() * 2);
}
BENCHMARK(AdaptacionDePagina)->Arg(3)->Arg(100 * 1024)->Unit(benchmark::kMicrosecond);

// A condition n parentheses deep joined to a statement, then adapted.
void CondicionAnidada(benchmark::State& estado) {
    const int n = int(estado.range(0));
    const QString condicion = QString(n, QLatin1Char('(')) + QStringLiteral("a = 1") + QString(n, QLatin1Char(')'));
    for (auto _ : estado) {
        const std::optional<QString> unida =
            ado::sql::AgregarCondicion(QStringLiteral("SELECT * FROM t ORDER BY a"), condicion);
        benchmark::DoNotOptimize(ado::sqlite::AdaptarSqlServer(unida.value_or(QString())));
    }
    estado.SetComplexityN(n);
}
BENCHMARK(CondicionAnidada)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
