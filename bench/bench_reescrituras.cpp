// The grid's statement rewrites on tokens: an ordinary audit statement and
// one whose user condition holds a 100 kB typed text, through every text the
// grid builds for a page load (where text, paged FROM, probe, count, aliases).
#include "grid/lista_campos.h"
#include "grid/orden.h"
#include "grid/texto_paginado.h"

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

}  // namespace

BENCHMARK_MAIN();
