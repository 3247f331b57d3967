// The pickers of the lookup object: choices that do not come from the
// database, shown in the list dialog without a statement.
#include "lookup/lib_cls_cons3.h"
#include "lookup/lib_frm_cons3.h"
#include "platform/ui/dialogos.h"
#include "startup/formato.h"
#include "platform/ui/textos.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QRegularExpression>
#include <QTreeView>

namespace lookup {

namespace {

constexpr int kTwipsPorCaracter = 120;

// The options given one by one, or as one list in the first place.
QStringList Opciones(const QVariantList& Opc) {
    if (!Opc.isEmpty() && (Opc.first().typeId() == QMetaType::QStringList ||
                           Opc.first().typeId() == QMetaType::QVariantList))
        return Opc.first().toStringList();
    QStringList r;
    for (const QVariant& o : Opc) r << o.toString();
    return r;
}

// The family's text files are Windows-1252; a file written here is UTF-8.
// Lines end in CR LF, LF or CR; the end of the last line gives no empty row.
QStringList LineasDeTexto(const QByteArray& bytes) {
    const QString texto = ui::DesdeUtf8OWindows1252(bytes);
    if (texto.isEmpty()) return {};
    static const QRegularExpression fin(QStringLiteral("\\r\\n|\\n|\\r"));
    QStringList lineas = texto.split(fin);
    if (lineas.last().isEmpty()) lineas.removeLast();
    return lineas;
}

int AnchoPantallaTwips() {
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? pantalla->geometry().width() * 15 : 0;
}

}  // namespace

QString Lib_ClsCons3::CheckOpciones(const QString& Titulo, const QStringList*, const QVariantList& Opc) {
    Elegir(Picker::Checks, Titulo, Opciones(Opc));
    return QString();
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QVariantList& Opc) {
    return Elegir(Picker::Menu, Titulo, Opciones(Opc));
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString&) {
    if (!startup::ExisteArchivo(QueArchivo)) {
        ui::dialogos().Mensaje(QStringLiteral("No existe el archivo ") + QueArchivo +
                                   QStringLiteral(" que desea consultar consulta "),
                               ui::kSoloAceptar, QString());
        return QString();
    }
    QStringList lineas;
    QFile f(QueArchivo);
    if (f.open(QIODevice::ReadOnly)) {
        // A read that fails half-way shows the lines read so far.
        lineas = LineasDeTexto(f.readAll());
    }
    return Elegir(Picker::Archivo, Titulo, lineas);
}

QString Lib_ClsCons3::Elegir(Picker tipo, const QString& Titulo, const QStringList& filas) {
    Lib_FrmCons3 lista;
    lista.Asegurar();
    lista.setWindowTitle(Titulo);
    lista.OcultarNuevaBusqueda();
    lista.OrdenarPorLwv = true;
    lista.SQL.clear();
    lista.gConnString.clear();
    lista.CampoDevuelto = Titulo;
    lista.CheckBoxes = tipo == Picker::Checks;
    if (QComboBox* primera = lista.CmbSearch(0)) primera->resize(lista.ListView1()->width(), primera->height());
    lista.QuitarColumnas();
    lista.AgregarColumna(Titulo, lista.AnchoListaTwips());

    qsizetype largo = Titulo.size();
    // The option lists show nothing for a single option; a file shows every line.
    if (tipo == Picker::Archivo || filas.size() > 1) {
        for (const QString& fila : filas) {
            if (tipo == Picker::Checks) lista.AgregarFila({fila.mid(1)}, fila.left(1) == QLatin1String("1"));
            else lista.AgregarFila({fila});
            largo = std::max(largo, fila.size());
        }
    }
    const qint64 ancho = qint64(largo) * kTwipsPorCaracter;
    const int pantalla = AnchoPantallaTwips();
    lista.AnchoFormularioTwips(pantalla > 0 && ancho >= pantalla ? pantalla : int(std::min<qint64>(ancho, 1 << 30)));
    lista.Mostrar();

    QString resultado;
    if (tipo == Picker::Checks) Valores = ComoValores(lista.Valores);
    else resultado = lista.ValorDevuelto.toString();
    lista.Descargar();
    return resultado;
}

}  // namespace lookup
