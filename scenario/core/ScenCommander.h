#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSImage.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class ScenRealForce;

// The officer who commands a force: name, title, rank, biography, portrait and five ratings from 0
// to 1.0: leadership, aggression, determination, efficiency and judgement. The simulation reads the
// ratings through the force he commands.
class ScenCommander : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenCommander)

public:
    static constexpr int32_t kClassID = 96;
    static constexpr int32_t kRatingCount = 5;
    // The text the interface shows for an empty biography; stored files may hold it.
    static constexpr const char* kNoBio = "No Commander Bio available.";

    ScenCommander() = default;

    // The members in order; a biography read back as one character or as the interface's
    // placeholder text is empty.
    void Serialize(CKepArchive& archive) override;
    virtual void Delete() { DeleteFromDatabase(); }

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title);
    // Empty when there is none.
    const std::string& GetBio() const { return m_bio; }
    void SetBio(std::string bio);
    // An index into the rank table of the service of the commander's force; compared unsigned.
    int32_t GetRank() const { return m_rank; }
    void SetRank(int32_t rank);
    // The rank's name in the service of the force; empty without a force, a service, a rank of that
    // index or a name.
    std::string GetRankName() const;
    // Null when unset or not loadable.
    ScenRealForce* GetForce() const;
    void SetForce(ScenRealForce* force);
    KSImage* GetPortrait() const { return m_portrait.Get(); }
    void SetPortrait(KSImage* portrait);

    CKepFloat GetRating1() const { return m_ratings[0]; }
    CKepFloat GetRating2() const { return m_ratings[1]; }
    CKepFloat GetRating3() const { return m_ratings[2]; }
    CKepFloat GetRating4() const { return m_ratings[3]; }
    CKepFloat GetRating5() const { return m_ratings[4]; }
    void SetRating1(CKepFloat rating) { SetRating(0, rating); }
    void SetRating2(CKepFloat rating) { SetRating(1, rating); }
    void SetRating3(CKepFloat rating) { SetRating(2, rating); }
    void SetRating4(CKepFloat rating) { SetRating(3, rating); }
    void SetRating5(CKepFloat rating) { SetRating(4, rating); }

private:
    void SetRating(size_t index, CKepFloat rating);

    std::string m_name;
    int32_t m_rank = 0;
    std::string m_title;
    std::string m_bio;
    CKepIDPtr<ScenRealForce> m_force;
    // A new commander is average in everything.
    std::array<CKepFloat, kRatingCount> m_ratings{CKepFloat::FromRaw(2048), CKepFloat::FromRaw(2048),
                                                  CKepFloat::FromRaw(2048), CKepFloat::FromRaw(2048),
                                                  CKepFloat::FromRaw(2048)};
    CKepIDPtr<KSImage> m_portrait;
};
