#pragma once

#include "core/spares/SupplierStore.h"

#include <QDialog>

namespace tidewell {

/// "Supplier": the read-only card of one supplier.
class TLeverandoerFrm : public QDialog {
    Q_OBJECT
public:
    TLeverandoerFrm(const Supplier& supplier, QWidget* parent = nullptr);
};

} // namespace tidewell
