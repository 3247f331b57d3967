#pragma once
// The rows a report grid shows, in order: group headings, records and, in
// preview mode, the preview line under a record. Records are sorted by the
// grouping columns and then by the sort column; a collapsed group shows its
// heading alone.
#include "audit/grilla_reporte_datos.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QVector>

namespace audit {

class ModeloReporte : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class TipoFila { Grupo, Registro, VistaPrevia };
    enum Rol { RolTipo = Qt::UserRole + 1, RolNivel, RolColapsado, RolConVistaPrevia };

    struct Fila {
        TipoFila tipo = TipoFila::Registro;
        int registro = -1;       // for records and preview lines
        int nivel = 0;           // grouping depth of a heading
        QString texto;           // heading or preview text
        QString clave;           // a heading's group path
    };

    explicit ModeloReporte(QObject* parent = nullptr);

    // The grid's data, read when the rows are rebuilt.
    QVector<ColumnaReporte> columnas;
    QVector<RegistroReporte> registros;
    QVector<int> grupos;           // positions in `columnas`, outermost first
    int columnaOrden = -1;         // position in `columnas`; -1 unsorted
    bool ordenAscendente = true;
    bool vistaPrevia = false;
    bool edicionPermitida = false;

    // Rebuilds the rows from the data (a model reset).
    void Reconstruir();
    // Which columns show their dates with the time, as their values ask.
    void LeerFormasFecha();
    const QVector<Fila>& Filas() const { return filas_; }
    const Fila& FilaEn(int fila) const { return filas_.at(fila); }

    // Collapses or expands the group whose heading is at `fila`.
    bool AlternarGrupo(int fila);
    bool Colapsado(const QString& clave) const { return colapsados_.contains(clave); }
    void ExpandirTodo() { colapsados_.clear(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void Agrupar(const QVector<int>& orden, int desde, int hasta, int nivel, const QString& camino);
    void AgregarRegistro(int registro);

    QVector<Fila> filas_;
    QSet<QString> colapsados_;
};

}  // namespace audit
