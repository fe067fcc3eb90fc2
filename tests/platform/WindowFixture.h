#pragma once

#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

using MessageSequence = std::vector<std::pair<HWND, UINT>>;

struct LoggedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The styles of the test windows: a visible top-level window and a visible child.
inline constexpr DWORD kPopup = WS_POPUP | WS_VISIBLE;
inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// A headless window system with recording window classes: every message reaching a window of such a
// class is logged, then answered by the test's handler for that window and message when there is
// one, else by DefWindowProc.
class WindowFixture : public ::testing::Test {
protected:
    using Handler = std::function<LRESULT(HWND, WPARAM, LPARAM)>;

    static constexpr const char* kClass = "RecordingWindow";
    static constexpr const char* kDoubleClickClass = "RecordingDoubleClickWindow";

    WindowFixture() {
        current = this;
        RegisterRecordingClass(kClass, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        RegisterRecordingClass(kDoubleClickClass, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    }
    ~WindowFixture() override { current = nullptr; }

    // Registers a class (again) with the recording procedure.
    static void RegisterRecordingClass(const char* name, UINT style, HBRUSH background,
                                       HCURSOR cursor = nullptr) {
        UnregisterClass(name, nullptr);
        const WNDCLASS windowClass{style,   &Procedure, 0,          16,      nullptr,
                                   nullptr, cursor,     background, nullptr, name};
        ASSERT_NE(RegisterClass(&windowClass), 0);
    }

    HWND Create(DWORD style, RECT rect, HWND parent = nullptr, DWORD exStyle = 0,
                const char* className = kClass, int id = 0) {
        return CreateWindowEx(exStyle, className, "window", style, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent,
                              reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
    }

    // A null window: every window without a handler of its own for the message.
    void Handle(HWND window, UINT message, Handler handler) {
        m_handlers[{window, message}] = std::move(handler);
    }
    void StopHandling(HWND window, UINT message) { m_handlers.erase({window, message}); }

    std::vector<UINT> Messages(HWND window, std::initializer_list<UINT> only = {}) const {
        std::vector<UINT> messages;
        for (const LoggedMessage& entry : m_log)
            if (entry.window == window &&
                (only.size() == 0 || std::find(only.begin(), only.end(), entry.message) != only.end()))
                messages.push_back(entry.message);
        return messages;
    }

    std::vector<LoggedMessage> Logged(HWND window, UINT message) const {
        std::vector<LoggedMessage> found;
        for (const LoggedMessage& entry : m_log)
            if (entry.window == window && entry.message == message)
                found.push_back(entry);
        return found;
    }

    // The logged messages of every window in order, limited to the messages given.
    MessageSequence SequenceOf(std::initializer_list<UINT> only) const {
        MessageSequence sequence;
        for (const LoggedMessage& entry : m_log)
            if (std::find(only.begin(), only.end(), entry.message) != only.end())
                sequence.emplace_back(entry.window, entry.message);
        return sequence;
    }

    void ClearLog() { m_log.clear(); }
    platform::test::PumpResult Pump() { return platform::test::MessagePump::UntilIdle(); }

    platform::test::HeadlessSession session;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (!current)
            return DefWindowProc(window, message, wParam, lParam);
        current->m_log.push_back(LoggedMessage{window, message, wParam, lParam});
        auto handler = current->m_handlers.find({window, message});
        if (handler == current->m_handlers.end())
            handler = current->m_handlers.find({nullptr, message});
        if (handler != current->m_handlers.end()) {
            const Handler copy = handler->second;
            return copy(window, wParam, lParam);
        }
        return DefWindowProc(window, message, wParam, lParam);
    }

    static inline WindowFixture* current = nullptr;
    std::vector<LoggedMessage> m_log;
    std::map<std::pair<HWND, UINT>, Handler> m_handlers;
};
