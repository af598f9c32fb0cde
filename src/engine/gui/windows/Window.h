#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/gui/windows/WindowFont.h"
#include "engine/utils/maths/Rect.h"
#include "engine/utils/object/Tree.h"

class FcWindowAvatar;
class FcWindowManager;
class FiSound;

// FcComboBox hides SetClientArea on purpose, and GCC reports that here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"

/// The base of everything in a GUI. Windows form a tree in which the first child is the front-most. Each has a
/// canvas, the whole of its content; a view area, the part of the canvas that is shown; a client area, the part in
/// which its children are placed; and an offset, where its view lies in the parent's client area.
///
/// A window holds logic only, and is drawn by an avatar. Its manager sends events to the window with the focus. An
/// event that a window does not handle rises to its parent, and a script function can stand in for any handler.
/// Scripts may delete any window, so across a handler or a script call hold an identifier, not a pointer.
class FcWindow : public FcTree {
    ZELK_CLASS(FcWindow, FcTree)

public:
    /// The sound cues that all windows share. Those without a name are the game's.
    enum eSound : int32_t {
        kSoundNone = -1,
        kSoundFirstFocus,
        kSoundMove,
        kSoundAccept,
        kSoundRefuse,
        kNumSounds = 10,
    };

    /// The bits of State.
    enum eState : int32_t { kFocused = 1, kSelected = 2 };

    FcWindow();
    /// Takes the manager's default font. The manager deletes the window if it is left without a parent.
    explicit FcWindow(FcWindowManager* manager);
    /// The copy has clones of the children and joins the same parent, which then owns it like any other child. It
    /// has no title and no script functions, and is neither selected nor focused.
    FcWindow(const FcWindow& other);
    /// The same, but keeps this window's place in the tree, its manager, its avatar and its focus.
    FcWindow& operator=(const FcWindow& other);
    ~FcWindow() override;

    std::unique_ptr<FcObject> Clone() const override;

    /// 0 for null. FFind turns it back into the window, for as long as that lives.
    static uint32_t IDOf(const FcTree* window) { return window ? window->ID() : 0; }

    /// Places the window at a rectangle of the parent's client area. Only a plain FcWindow gets a client area too.
    bool Set(FcWindow* parent, const FcRect<int>& rect);
    /// Windows cannot be built from a description: always false.
    bool Build(const FcString&) { return false; }
    /// Once a frame: moves the view towards the desired offset and updates the children.
    virtual void Update();

    // The tree. A window takes on the manager of its parent.

    void AddChild(FcTree* child) override;
    void RemoveChild(FcTree* child) override;
    void RemoveAllChildren() override;
    void DeleteAllChildren() override;
    void AttachToParent(FcTree* parent) override;
    /// False only when the window would become its own ancestor.
    bool SetParent(FcWindow* parent);
    bool BringToFront();
    void UpdateUltimateParent();

    FcWindow* ParentWindow() const;
    /// The root of the tree. A new window is its own; one that has been taken out of a tree has none.
    FcWindow* UltimateParent() const { return m_p_ultimate_parent; }
    /// Whether `ancestor` is this window or lies above it.
    bool IsWithin(const FcWindow* ancestor) const;
    /// The oldest child comes first.
    FcArray<FcWindow*> ChildrenBackToFront() const;

    virtual void SetWindowManager(FcWindowManager* manager);
    FcWindowManager* WindowManager() const { return m_p_manager; }

    // The avatar.

    /// Made on first use. Null when the manager's factory has none for this class.
    FcWindowAvatar* Avatar();
    void AttachAvatar(std::unique_ptr<FcWindowAvatar> avatar);
    /// Leaves the avatar to its parent node, or hands it to the caller when it has none.
    std::unique_ptr<FcWindowAvatar> DetachAvatar();
    /// Swaps the avatar for the one that the factory makes under that name.
    void ReplaceAvatar(const FcString& name);

    // Geometry.

    /// Moves the rectangle to (0, 0) and grows it to cover the view and client areas.
    virtual bool SetCanvas(const FcRect<int>& canvas);
    /// Clipped if it does not fit the parent. The canvas grows to cover it, and smooth scrolling stops.
    virtual bool SetViewArea(const FcRect<int>& area);
    virtual bool SetClientArea(const FcRect<int>& area);
    /// Fails without a parent. An offset at which the view does not fit the parent is ignored, which is no failure.
    virtual bool SetOffsetIntoParent(const FcPoint<int>& offset);
    /// Scrolls at once.
    bool SetViewOffset(const FcPoint<int>& offset) { return SetViewArea(ViewAreaAtOrigin() + offset); }
    /// Scrolls over the next updates. Only y is kept within the canvas.
    void SetDesiredViewOffset(const FcPoint<int>& offset);
    /// Centres the view on a point of the canvas as far as it can, and has every ancestor do the same.
    void FocusViewAreaOnPoint(const FcPoint<int>& point);

    const FcRect<int>& Canvas() const { return m_settings.canvas; }
    const FcRect<int>& ViewArea() const { return m_settings.view_area; }
    const FcRect<int>& ClientArea() const { return m_settings.client_area; }
    const FcPoint<int>& OffsetIntoParent() const { return m_settings.offset_into_parent; }
    const FcPoint<int>& DesiredViewOffset() const { return m_settings.desired_view_offset; }
    FcPoint<int> ViewOffset() const { return ViewArea().TopLeft(); }
    FcRect<int> ViewAreaAtOrigin() const { return ViewArea() - ViewOffset(); }
    FcRect<int> ClientAreaAtOrigin() const { return ClientArea() - ClientArea().TopLeft(); }
    FcRect<int> ViewAreaInParent() const;
    /// Where the top left of the view lies on the screen.
    FcPoint<int> GetDrawingOffset() const;

    /// The front-most window that accepts focus, visible or not, at a point of the parent's client area. Searches
    /// this window, its later siblings and their descendants. With a hit, `local` is the point on its canvas.
    FcWindow* GetWindowContaining(const FcPoint<int>& point, FcPoint<int>* local = nullptr);
    /// Takes a point in the client area of the parent of `start` down to the canvas of `target`. False when the
    /// target does not show at that point.
    static bool FindPointInWindowCanvas(const FcWindow* start, const FcWindow* target, const FcPoint<int>& point,
                                        FcPoint<int>& local);

    // Appearance.

    bool Visible() const { return m_settings.visible; }
    void SetVisible(bool visible) { m_settings.visible = visible; }
    void MakeVisible() { SetVisible(true); }
    void MakeInvisible() { SetVisible(false); }

    const FcString& Title() const { return m_title; }
    /// Sets the name too.
    void SetTitle(const FcString& title);
    const FcString& HelpString() const { return m_settings.help; }
    void SetHelpString(const FcString& help) { m_settings.help = help; }

    /// An empty request, or one that gives no font, keeps the present font.
    virtual void SetFont(const FcString& request);
    /// The font's object identifier, or 0.
    uint32_t Font() const { return m_settings.font.ID(); }
    const FcString& FontRequest() const { return m_settings.font.Request(); }
    /// Null without a font.
    const FcFont* FontResource() const { return m_settings.font.Get(); }
    /// 0 without a font.
    int32_t LineHeight() const;

    // Selection and focus.

    int32_t State() const { return (m_selected ? kSelected : 0) | (m_focused ? kFocused : 0); }
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    /// These two reach all descendants too, and a parent that is a static window.
    void Select() { SpreadSelection(true); }
    void Deselect() { SpreadSelection(false); }

    /// True of the manager's focus, and of the relatives that it shares its highlight with.
    bool Focused() const { return m_focused; }
    bool FocusedRecursive() const;
    void SetFocused(bool focused) { m_focused = focused; }
    bool AcceptFocus() const { return m_settings.accept_focus; }
    void SetAcceptFocus(bool accept) { m_settings.accept_focus = accept; }
    bool BeepOnGainFocus() const { return m_settings.beep_on_gain_focus; }
    void SetBeepOnGainFocus(bool beep) { m_settings.beep_on_gain_focus = beep; }
    /// Whether this window or an ancestor is the manager's active window.
    bool Active() const;

    /// Takes the focus and keeps it wherever the pointer goes.
    void LockFocus();
    /// In pointer mode the focus then goes to the window under the cursor.
    void UnlockFocus();
    bool LockingFocus() const { return m_locking_focus; }

    /// The windows that up and down lead to, given by their identifiers.
    void SetPreviousControlFocus(uint32_t window) { m_settings.previous_control = window; }
    void SetNextControlFocus(uint32_t window) { m_settings.next_control = window; }
    FcWindow* PreviousControlFocus() const;
    FcWindow* NextControlFocus() const;

    /// Takes the focus, or offers it to the children from the oldest on. False when nobody takes it.
    bool OnOfferedFocus();
    virtual void OnGainedFocus();
    virtual void OnLostFocus();

    // Events. Each returns whether it was handled.

    virtual bool OnControlFocusLeft();
    virtual bool OnControlFocusUp();
    virtual bool OnControlFocusRight();
    virtual bool OnControlFocusDown();
    virtual bool OnControlFocusSelect();
    virtual bool OnControlFocusCancel();
    virtual bool OnLeftMouseDown();
    virtual bool OnLeftMouseUp();
    virtual bool OnLeftMouseDownHeld();

    /// Names the script functions that are called in place of the handlers. An empty name keeps the handler.
    void SetInputOverrideFunctions(const FcString& left, const FcString& up, const FcString& right,
                                   const FcString& down, const FcString& select, const FcString& cancel,
                                   const FcString& mouse_down, const FcString& mouse_up, const FcString& mouse_held);
    const FcString& ControlFocusLeftFunction() const { return m_overrides.left; }
    const FcString& ControlFocusUpFunction() const { return m_overrides.up; }
    const FcString& ControlFocusRightFunction() const { return m_overrides.right; }
    const FcString& ControlFocusDownFunction() const { return m_overrides.down; }
    const FcString& ControlFocusSelectFunction() const { return m_overrides.select; }
    const FcString& ControlFocusCancelFunction() const { return m_overrides.cancel; }
    const FcString& OnLeftMouseDownFunction() const { return m_overrides.mouse_down; }
    const FcString& OnLeftMouseUpFunction() const { return m_overrides.mouse_up; }
    const FcString& OnLeftMouseDownHeldFunction() const { return m_overrides.mouse_held; }

    // Sound cues. Queueing or playing one that has no sound gives false.

    /// Without a sound device the cue is left empty.
    static void RegisterSound(const FcString& url, eSound cue);
    /// Must be called before the sound device goes.
    static void UnregisterSounds();
    static const FcString& SoundURL(eSound cue);
    /// Of the cues queued in a frame, only the last is heard.
    static bool QueueSound(eSound cue);
    static void PlayQueuedSoundCue();
    /// Plays at once, and drops the queued cue.
    static bool PlaySound(eSound cue, bool loop = false);
    static bool StopSound(eSound cue);

protected:
    /// What lies under the cursor. The point is on the window's canvas, and means nothing without a window.
    struct sHit {
        FcWindow* window = nullptr;
        FcPoint<int> point;
    };

    /// Searches the whole tree that this window is in.
    sHit HitUnderCursor() const;
    /// False when the cursor is not over this window.
    bool CursorInCanvas(FcPoint<int>& point) const;

    /// Sets the flag alone, and moves no focus.
    void SetLockingFocus(bool locking) { m_locking_focus = locking; }
    /// Gives the manager's focus to a window, or to none. Does nothing without a manager.
    void MoveFocusTo(FcWindow* window) const;

    /// In pixels per second squared. With 0, the view scrolls at a constant speed.
    void SetPixelAcceleration(float acceleration) { m_settings.pixel_acceleration = acceleration; }
    void UpdateViewOffset();
    /// The view offset that has a point of the canvas in the middle, as far as the canvas allows.
    FcPoint<int> ViewOffsetCentredOn(const FcPoint<int>& point) const;
    /// Empties all three areas and zeroes the offset.
    void ClearGeometry();

    static std::array<std::unique_ptr<FiSound>, kNumSounds> m_sounds;
    static std::array<FcString, kNumSounds> m_sound_urls;
    static eSound m_queued_sound_cue;
    static constexpr float m_smooth_scroll_speed = 250;  ///< Pixels per second.

private:
    /// What a copy of the window takes over.
    struct sSettings {
        FcRect<int> view_area;
        FcRect<int> client_area;
        FcRect<int> canvas;
        FcPoint<int> offset_into_parent;
        FcPoint<int> desired_view_offset;
        float pixel_acceleration = 0;
        bool visible = true;
        bool accept_focus = false;
        bool beep_on_gain_focus = false;
        FcString help;
        FcWindowFont font;
        uint32_t previous_control = 0;
        uint32_t next_control = 0;
    };

    struct sOverrides {
        FcString left;
        FcString up;
        FcString right;
        FcString down;
        FcString select;
        FcString cancel;
        FcString mouse_down;
        FcString mouse_up;
        FcString mouse_held;
    };

    /// Front to back. The visited child may be deleted or moved.
    void ForEachChildWindow(std::invocable<FcWindow&> auto visit) const {
        for (FcTree* node = FirstChild(); node;) {
            const uint32_t next = IDOf(node->NextSibling());
            if (FcWindow* child = FCast<FcWindow>(node))
                visit(*child);
            node = FFind<FcTree>(next);
        }
    }

    std::unique_ptr<FcWindowAvatar> CreateAvatar(const FcString& name);
    void SpreadSelection(bool selected);
    bool OfferFocusToChildren();

    FcPoint<int> ParentToCanvas(const FcPoint<int>& point) const;
    FcWindow* HitTest(const FcPoint<int>& point, FcPoint<int>* local);
    /// Changes the scroll speed for a frame of that many seconds, and returns how far the view may move in it.
    int32_t Accelerate(int32_t distance, float seconds);

    static FiSound* Sound(eSound cue);

    FcWindowManager* m_p_manager = nullptr;
    std::unique_ptr<FcWindowAvatar> m_p_avatar;
    FcWindow* m_p_ultimate_parent = this;
    sSettings m_settings;
    float m_scroll_speed = 0;  ///< Vertical, in pixels per second.
    FcString m_title;
    sOverrides m_overrides;
    bool m_selected = false;
    bool m_focused = false;
    bool m_locking_focus = false;
};

#pragma GCC diagnostic pop
