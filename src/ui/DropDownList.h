// A drop-down list that reports the moment the user opens it, before its entries show.
#pragma once

#include <QComboBox>

namespace skedo {

class DropDownList final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        emit opened();
        QComboBox::showPopup();
    }

signals:
    void opened();
};

} // namespace skedo
