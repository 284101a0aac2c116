/*
 * A proxy over the platform's style that changes three things: the password mask character, which
 * sort arrow a header draws, and the minimum heights of list rows, menu entries, combo boxes and
 * line edits. Each override handles only its own case and passes everything else to QProxyStyle.
 * installAppStyle puts the proxy over a fresh copy of the current style, once.
 */
#include "shell/ui/app_style.h"

#include "shell/fonts.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionHeader>
#include <QStyleOptionMenuItem>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <algorithm>

namespace pelora::shell {

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    // Every password line edit masks each character with this instead of the platform's dot.
    if (hint == SH_LineEdit_PasswordCharacter)
        return u'*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element == PE_IndicatorHeaderArrow) {
        // A header asks for SortDown when its order is ascending.
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
            // A header with no sort indicator draws no arrow at all.
            if (header->sortIndicator == QStyleOptionHeader::None)
                return;
            const bool ascending = header->sortIndicator == QStyleOptionHeader::SortDown;
            // Only the base option fields are copied, which is all a plain arrow needs.
            QStyleOption arrow(*option);
            QProxyStyle::drawPrimitive(ascending ? PE_IndicatorArrowUp : PE_IndicatorArrowDown, &arrow, painter,
                                       widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                 const QWidget *widget) const
{
    // The base style's size comes first, and the cases below only raise its height, never lower
    // it.
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    switch (type) {
    case CT_ItemViewItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option))
            s.setHeight(std::max(s.height(), textRowHeight(item->font)));
        break;
    case CT_MenuItem:
        // The entries of drop-down lists and menus; separators stay thin.
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
            item && item->menuItemType != QStyleOptionMenuItem::Separator)
            s.setHeight(std::max(s.height(), textRowHeight(item->font)));
        break;
    case CT_ComboBox:
    case CT_LineEdit:
        // The frame and margins the style adds around the text, kept.
        if (widget)
            s.setHeight(std::max(s.height(), textRowHeight(widget->font()) + (s.height() - size.height())));
        break;
    default: break;
    }
    return s;
}

void installAppStyle(QApplication &app)
{
    // Installing again would stack a second proxy over the first, so an existing AppStyle is left
    // in place.
    if (dynamic_cast<AppStyle *>(QApplication::style()))
        return;
    // A new base of the same name is created because the current style is about to be replaced.
    // The proxy owns that base, and the application owns the proxy.
    app.setStyle(new AppStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace pelora::shell
