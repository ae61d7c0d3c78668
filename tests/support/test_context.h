#pragma once
// An application context of a test's own, as the program's entry point builds one: settings on
// a store in a fresh temporary folder, the player's setup as stored there and followed by the
// settings, messages recorded, the texts in the language asked for, and neither tools nor a
// user guide opener until the test sets them.

#include <QTemporaryDir>
#include <functional>

#include "app/core/app_context.h"
#include "app/core/profile_store.h"
#include "tests/support/recorded_messages.h"

namespace tonvara::test {

class TestContext {
  public:
    // storedBefore: what the store holds when the settings read it; storePath: the store's file
    // when a test runs the program again on it.
    explicit TestContext(UiLanguage language = UiLanguage::English,
                         const std::function<void(ProfileStore&)>& storedBefore = {},
                         const QString& storePath = {})
        : store_(storePath.isEmpty() ? dir_.filePath("Tonvara.ini") : storePath),
          settings_(Prepared(store_, storedBefore)),
          setup_(settings_.SetupAtStart()),
          context_{settings_, setup_, messages, language, {}, {}, {}, {}} {
        settings_.Follow(setup_);
    }
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    AppContext& operator*() { return context_; }
    AppContext* operator->() { return &context_; }
    ProfileStore& Store() { return store_; }
    PlayerSetup& Setup() { return setup_; }
    QString StorePath() const { return store_.FileName(); }

    RecordedMessages messages;

  private:
    static ProfileStore& Prepared(ProfileStore& store,
                                  const std::function<void(ProfileStore&)>& storedBefore) {
        if (storedBefore) {
            storedBefore(store);
        }
        return store;
    }

    QTemporaryDir dir_;
    ProfileStore store_;
    Settings settings_;
    PlayerSetup setup_;
    AppContext context_;
};

}  // namespace tonvara::test
