#pragma once

// The facing dial of the task panes: a small compass face with a needle at the task's facing. Where
// the player may set the facing, pressing on the dial brings up an enlarged dial over it that
// follows the mouse; releasing the button takes the angle under the mouse and tells the parent.

#include "wgui/controls/WGControl.h"

class KVAngleSettingControl;

class KVAngleControl : public WGControl {
public:
    // Sent to the parent, with the dial as sender, when the player has set an angle.
    static const int kNotifyAngleChanged;

    // Loads the dial and needle pictures on the first construction; they stay for the program's life.
    KVAngleControl();

    // Radians: 0 points up, positive angles turn anticlockwise. Shows the needle.
    void SetAngle(double angle);
    double GetAngle() const { return m_angle; }
    // While automatic, no needle is drawn.
    void SetAutomatic(bool automatic);
    bool IsAutomatic() const { return m_automatic; }
    // The enlarged dial while the player drags; null otherwise.
    KVAngleSettingControl* GetSettingControl() const { return m_settingControl; }

    // Takes the template control's place at the size of the dial's picture.
    void ReplaceControl(WGContainerControl* container, CWnd* win32Control) override;
    void Draw(CDC* dc) override;
    void OnLButtonDown(CPoint local) override;
    void OnLButtonMove(CPoint local) override;
    void OnLButtonUp(CPoint local) override;
    void OnLButtonCaptureLost() override;

    // The angle from the dial's centre to a point of the small dial's area.
    static double AngleOfPoint(CPoint local);

private:
    void InvalidateUnlessSetting();
    void DestroySettingControl();

    double m_angle = 0.0;
    bool m_automatic = true;
    KVAngleSettingControl* m_settingControl = nullptr;
};

// The enlarged dial shown during a drag, centred over the small one.
class KVAngleSettingControl : public WGControl {
public:
    explicit KVAngleSettingControl(double angle) : m_angle(angle) {}

    void SetAngle(double angle);
    double GetAngle() const { return m_angle; }
    void Draw(CDC* dc) override;

private:
    double m_angle;
};
