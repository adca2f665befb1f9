// Answers the modal popup menus that open while an action runs (the context
// menu at the end of a right-button drag): from a timer that fires inside
// the popup's own event loop it clicks one of the enabled items at random,
// opening submenus on the way, or dismisses the menu with Esc.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <random>

class QMenu;

class PopupPicker {
 public:
  struct Tally {
    int popups = 0;     // times a menu was answered, submenus included
    int chosen = 0;     // items clicked that were not submenus
    int dismissed = 0;  // menus closed with Esc
  };

  explicit PopupPicker(std::mt19937& random);

  // Answers every popup that opens from now until Disarm.
  void Arm();
  // The same, but clicks the item of each successive menu whose text is
  // the next of `texts` (dismissing a menu that has no such item in sight).
  void ArmWith(const QStringList& texts);
  void Disarm();

  const Tally& Counts() const { return tally_; }
  // Popups answered since the last Arm.
  int PopupsSinceArm() const { return tally_.popups - popupsAtArm_; }
  // Items other than submenus clicked since the last Arm.
  int ChosenSinceArm() const { return tally_.chosen - chosenAtArm_; }
  // Of those, the picture commands (copy, save, print), the table of values
  // and the option of the points of interest, which leave the status line to
  // the menu.
  int PicturesChosenSinceArm() const { return picturesChosen_; }

 private:
  void Answer();
  void Dismiss(QMenu& menu);

  std::mt19937& random_;
  QTimer timer_;
  QPointer<QMenu> seen_;  // the menu last answered
  int clicksThisArm_ = 0;
  int ticksOnSeen_ = 0;
  int popupsAtArm_ = 0;
  int chosenAtArm_ = 0;
  int picturesChosen_ = 0;
  QStringList plan_;  // the items still to click, when armed with a plan
  bool planned_ = false;
  Tally tally_;
};
