#pragma once
// The trigger-edge picture: shows one of the edge pictures and reports
// mouse releases (any button) and key presses. Disabled, it takes neither.
#include <QPixmap>
#include <QWidget>

class clsTriggerEdgePicture : public QWidget {
  Q_OBJECT
 public:
  explicit clsTriggerEdgePicture(QWidget* parent = nullptr);
  void setPicture(const QString& key, const QPixmap& picture);
  QString PictureKey() const { return m_key; }

 signals:
  void MouseReleased(QPoint pos);
  void KeyPressed(int key);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString m_key;
  QPixmap m_picture;
};
