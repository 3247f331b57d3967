// The JSON reader on a 10 MB file beside Qt's QJsonDocument on the same file
// (ours is timed from the file's bytes: decoding to UTF-16 included), and the
// text buffer's appends of small pieces up to 1, 2, 5 and 10 M characters,
// whose time must grow in line with the size. The two readers' trees are
// compared before anything is timed.
#include "../tests/util/diferencia_json.h"
#include "../tests/util/fuzz/generador_json.h"
#include "util/cstringbuilder.h"
#include "util/json.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// The file's bytes: random standard JSON records (texts with escapes and
// letters outside ASCII, exact numbers, nested lists and objects) in one list.
const QByteArray& Archivo() {
    static const QByteArray bytes = [] {
        const qsizetype objetivo = qEnvironmentVariableIntValue("VQ_BENCH_MB") > 0
                                       ? qEnvironmentVariableIntValue("VQ_BENCH_MB") * 1024 * 1024
                                       : 10 * 1024 * 1024;
        generador_json::Azar azar(10);
        QByteArray texto("[");
        while (texto.size() < objetivo) {
            if (texto.size() > 1) texto += ",\n";
            texto += generador_json::Documento(azar, 3).toUtf8();
        }
        texto += "]";
        QTemporaryDir carpeta;
        QFile f(carpeta.filePath(QStringLiteral("bench.json")));
        if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size()) std::abort();
        f.close();
        if (!f.open(QIODevice::ReadOnly)) std::abort();
        const QByteArray leido = f.readAll();
        std::fprintf(stderr, "archivo JSON de %lld bytes\n", static_cast<long long>(leido.size()));
        // Both readers must give the same tree before their times mean anything.
        const auto nuestro = util::JSON::ParsearJson(QString::fromUtf8(leido));
        QJsonParseError error;
        const QJsonDocument qt = QJsonDocument::fromJson(leido, &error);
        const QString diferencia =
            !nuestro || error.error != QJsonParseError::NoError
                ? QStringLiteral("uno de los dos no lo leyó")
                : diferencia_json::Diferencia(*nuestro, QJsonValue(qt.array()), QStringLiteral("$"));
        if (!diferencia.isEmpty()) {
            std::fprintf(stderr, "los dos lectores no dieron el mismo árbol: %s\n", qPrintable(diferencia));
            std::abort();
        }
        std::fprintf(stderr, "los dos lectores dieron el mismo árbol\n");
        return leido;
    }();
    return bytes;
}

void ParsearJson(benchmark::State& estado) {
    const QByteArray& bytes = Archivo();
    for (auto _ : estado) {
        const auto r = util::JSON::ParsearJson(QString::fromUtf8(bytes));
        if (!r || !util::JSON::ObtieneErrores().isEmpty()) estado.SkipWithError("no se leyó limpio");
        benchmark::DoNotOptimize(r);
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * bytes.size());
}
BENCHMARK(ParsearJson)->Unit(benchmark::kMillisecond)->MinTime(3);

void QJsonDocumentFromJson(benchmark::State& estado) {
    const QByteArray& bytes = Archivo();
    for (auto _ : estado) {
        QJsonParseError error;
        const QJsonDocument d = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError) estado.SkipWithError("Qt no lo leyó");
        benchmark::DoNotOptimize(d);
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * bytes.size());
}
BENCHMARK(QJsonDocumentFromJson)->Unit(benchmark::kMillisecond)->MinTime(3);

// Pieces of 1 to 16 characters, as a parser or a script output appends them.
void AppendTrozos(benchmark::State& estado) {
    const qsizetype total = estado.range(0);
    const QString fuente = QStringLiteral("abcdefghijklmnop");
    for (auto _ : estado) {
        util::cStringBuilder b;
        qsizetype largo = 0;
        for (int i = 0; largo < total; ++i) {
            const QStringView trozo = QStringView(fuente).left(1 + i % 16);
            b.Append(trozo);
            largo += trozo.size();
        }
        benchmark::DoNotOptimize(b.Length());
    }
    estado.SetItemsProcessed(int64_t(estado.iterations()) * total);
    estado.SetComplexityN(total);
}
BENCHMARK(AppendTrozos)
    ->Arg(1 << 20)->Arg(2 << 20)->Arg(5 << 20)->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
