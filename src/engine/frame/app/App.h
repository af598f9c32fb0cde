#pragma once

#include "engine/utils/object/Object.h"

/// The program, as an object. There is at most one, which the host creates by class name, so that one executable can
/// run the game, its dedicated server or the scene viewer. An application is either an FcGame, which runs frames in
/// a window, or an FcMainApp, which has no window.
class FcApp : public FcObject {
    ZELK_CLASS(FcApp, FcObject)

public:
    /// Makes the application that the `class_name` setting names. Instance is null afterwards if that failed.
    static void Create() { Create(m_class_name); }
    /// The same for another name of the form "Class" or "module.Class". The setting stays as it is.
    static void Create(const FcString& class_name);
    /// Deletes the application and releases its module.
    static void Destroy();
    static FcApp* Instance() { return m_p_instance; }

    ~FcApp() override;

    // What the host hands over before Create.

    static void SetCommandLine(const FcString& command_line) { m_command_line = command_line; }
    static const FcString& CommandLine() { return m_command_line; }
    /// The folder that holds the program.
    static void SetApplicationPath(const FcString& path) { m_application_path = path; }
    static const FcString& ApplicationPath() { return m_application_path; }
    /// The folder that the program was started in.
    static void SetInitialPath(const FcString& path) { m_initial_path = path; }
    static const FcString& InitialPath() { return m_initial_path; }

    static const FcString& ConfiguredClassName() { return m_class_name; }
    static const FcString& DisplayName() { return m_display_name; }
    static const FcString& ShortName() { return m_short_name; }
    /// The engine only keeps this setting.
    static bool AllowMultipleInstances() { return m_allow_multiple_instances; }

    void Serialise(FcArchive& archive) override;

    static FcApp* m_p_instance;

protected:
    /// The allocation-failure handler is in place for as long as the application lives.
    FcApp();
    FcApp(const FcApp&) = delete;
    FcApp& operator=(const FcApp&) = delete;

private:
    static FcString m_class_name;
    static FcString m_display_name;
    static FcString m_short_name;
    static bool m_allow_multiple_instances;

    static FcString m_command_line;
    static FcString m_application_path;
    static FcString m_initial_path;
};
