/*
 * Builds the login dialog and paints its emblem. load fills the editable user list from
 * LoginSession::open and clears the password, so it is needed each time the window is shown. 确定
 * passes the name and password to session_.confirm and turns the result into outcome_ and the
 * dialog's result. Every route through reject, including 取消 and closing the window, records
 * Cancelled; a session that ends the attempt records Failed.
 */
#include "shell/ui/frmLogin.h"

#include "shell/app_context.h"
#include "shell/ui/placement.h"

#include <QComboBox>
#include <QFont>
#include <QPixmap>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelora::shell {

namespace {

// A person as the emblem draws it: a head and rounded shoulders.
void drawPerson(QPainter &p, QPointF centre, qreal scale, const QColor &colour)
{
    // Sizes are fractions of scale: the head has radius 0.16·scale and is centred 0.17·scale above
    // centre. The shoulders are the top half of an ellipse 0.64·scale wide and 0.56·scale tall,
    // starting 0.02·scale below centre.
    p.setBrush(colour);
    const qreal head = 0.16 * scale;
    p.drawEllipse(QPointF(centre.x(), centre.y() - 0.17 * scale), head, head);
    QPainterPath shoulders;
    const QRectF body(centre.x() - 0.32 * scale, centre.y() + 0.02 * scale, 0.64 * scale, 0.56 * scale);
    shoulders.moveTo(body.left(), body.center().y());
    // Starting at 180° and sweeping −180° runs clockwise over the top of the ellipse; closeSubpath
    // then draws the flat base.
    shoulders.arcTo(body, 180, -180);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
}

} // namespace

QPixmap frmLogin::emblem(const QSize &size, qreal devicePixelRatio)
{
    // The pixmap is allocated in device pixels while painting uses device-independent ones; at
    // ratio 2, 112×132 becomes 224×264.
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset lays the 1-pixel border on pixel centres so it is drawn sharp.
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);

    // A panel in the blues of a clear sky.
    QLinearGradient sky(r.topLeft(), r.bottomRight());
    sky.setColorAt(0, QColor(0x3a, 0x7b, 0xc8));
    sky.setColorAt(1, QColor(0x1d, 0x4f, 0x91));
    p.setPen(QPen(QColor(0x17, 0x3f, 0x74), 1));
    p.setBrush(sky);
    p.drawRoundedRect(r, 10, 10);

    // Two colleagues side by side, the one behind a little lighter.
    const qreal unit = std::min(r.width(), r.height() * 0.72);
    const QPointF middle(r.center().x(), r.top() + r.height() * 0.40);
    p.setPen(Qt::NoPen);
    p.save();
    // The clip keeps both figures out of the bottom 30 %, where the line and the name go.
    p.setClipRect(r.adjusted(6, 6, -6, -r.height() * 0.30));
    drawPerson(p, middle + QPointF(unit * 0.20, -unit * 0.04), unit * 0.62, QColor(255, 255, 255, 130));
    drawPerson(p, middle + QPointF(-unit * 0.12, unit * 0.02), unit * 0.72, QColor(255, 255, 255, 235));
    p.restore();

    // A thin line under them and the product name.
    const qreal lineY = r.bottom() - r.height() * 0.28;
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
    p.drawLine(QPointF(r.left() + 14, lineY), QPointF(r.right() - 14, lineY));
    QFont f = p.font();
    f.setBold(true);
    // At least 10 pixels; for a 131-pixel panel, 0.11·131 gives 14.
    f.setPixelSize(std::max(10, static_cast<int>(r.height() * 0.11)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(r.left(), lineY + 2, r.width(), r.bottom() - lineY - 4), Qt::AlignCenter,
               QStringLiteral("朔岚人事"));
    return pm;
}

frmLogin::frmLogin(QWidget *parent) : QDialog(parent)
{
    shapeFixedDialog(this, QStringLiteral("frmLogin"), QString::fromUtf16(ProductName));

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture"));
    const QSize pictureSize(112, 132);
    // Painted once, at the window's own ratio, so the emblem stays sharp on high-DPI screens.
    picture_->setPixmap(emblem(pictureSize, devicePixelRatioF()));
    picture_->setFixedSize(pictureSize);

    cmbUserName_ = new QComboBox(this);
    cmbUserName_->setObjectName(QStringLiteral("cmbUserName"));
    cmbUserName_->setEditable(true);
    // A typed name that is not in the list is not added to it.
    cmbUserName_->setInsertPolicy(QComboBox::NoInsert);
    cmbUserName_->setMinimumWidth(190);

    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setVerticalSpacing(12);
    auto *nameLabel = new QLabel(QStringLiteral("用户名:"), this);
    nameLabel->setBuddy(cmbUserName_);
    auto *passwordLabel = new QLabel(QStringLiteral("密码:"), this);
    passwordLabel->setBuddy(txtPassword_);
    form->addRow(nameLabel, cmbUserName_);
    form->addRow(passwordLabel, txtPassword_);

    QHBoxLayout *buttons = okCancelRow(this, &cmdOK_, &cmdCancel_);

    auto *right = new QVBoxLayout;
    right->addStretch();
    right->addLayout(form);
    right->addSpacing(18);
    right->addLayout(buttons);
    right->addStretch();

    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(16, 16, 18, 16);
    main->setSpacing(20);
    main->addWidget(picture_, 0, Qt::AlignVCenter);
    main->addLayout(right, 1);

    connect(cmdOK_, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);

    setTabOrder(cmbUserName_, txtPassword_);
    setTabOrder(txtPassword_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);
    fixSizeAndCentre(this);
}

LoginSession::Opening frmLogin::load()
{
    // Clearing on each load means a reopening from the menu never keeps the previous password.
    txtPassword_->clear();
    QStringList names;
    const LoginSession::Opening opening = session_.open(&names);
    cmbUserName_->clear();
    cmbUserName_->addItems(names);
    // The first name is preselected so the user can usually go straight to the password.
    if (!names.isEmpty())
        cmbUserName_->setCurrentIndex(0);
    txtPassword_->setFocus();
    return opening;
}

void frmLogin::cmdOK_Click()
{
    switch (session_.confirm(cmbUserName_->currentText(), txtPassword_->text())) {
    case LoginSession::Outcome::Stay:
        // After a wrong password the whole entry is selected for typing anew.
        txtPassword_->setFocus();
        txtPassword_->selectAll();
        break;
    case LoginSession::Outcome::LoggedIn:
        outcome_ = LoginOutcome::LoggedIn;
        done(QDialog::Accepted);
        break;
    // done is called directly rather than reject, so the Failed set here is not overwritten by
    // Cancelled.
    case LoginSession::Outcome::Closed:
    case LoginSession::Outcome::EndProgram:
        outcome_ = LoginOutcome::Failed;
        done(QDialog::Rejected);
        break;
    }
}

void frmLogin::cmdCancel_Click()
{
    reject();
}

void frmLogin::reject()
{
    // Cancelled is recorded before the base class closes the dialog, for 取消, Escape and the
    // window's close button alike.
    outcome_ = LoginOutcome::Cancelled;
    QDialog::reject();
}

} // namespace pelora::shell
