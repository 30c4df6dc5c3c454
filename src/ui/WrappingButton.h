// Check boxes and option buttons whose long captions wrap onto further lines instead of
// widening the window.
#pragma once

#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace skedo {

template <typename Base, QStyle::ControlElement Control, QStyle::PixelMetric Indicator, QStyle::PixelMetric Spacing>
class Wrapping : public Base {
public:
    explicit Wrapping(const QString& text = {}, QWidget* parent = nullptr) : Base(text, parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        this->setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int textWidth = std::max(40, width - indent());
        const QRect bounds =
            this->fontMetrics().boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, this->text());
        return std::max(Base::sizeHint().height(), bounds.height() + 4);
    }
    QSize sizeHint() const override
    {
        const QSize one = Base::sizeHint();
        const int width = std::min(one.width(), kPreferredWidth);
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override
    {
        const QSize one = Base::minimumSizeHint();
        const int width = std::min(one.width(), kMinimumWidth);
        return {width, heightForWidth(width)};
    }

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(Control, option);
        QRect textRect = option.rect.adjusted(indent(), 0, 0, 0);
        painter.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, option.palette,
                             this->isEnabled(), caption, QPalette::WindowText);
    }

private:
    static constexpr int kPreferredWidth = 420;
    static constexpr int kMinimumWidth = 220;
    int indent() const
    {
        return this->style()->pixelMetric(Indicator, nullptr, this) +
               this->style()->pixelMetric(Spacing, nullptr, this);
    }
};

using WrapCheckBox =
    Wrapping<QCheckBox, QStyle::CE_CheckBox, QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing>;
using WrapRadioButton = Wrapping<QRadioButton, QStyle::CE_RadioButton, QStyle::PM_ExclusiveIndicatorWidth,
                                 QStyle::PM_RadioButtonLabelSpacing>;

} // namespace skedo
