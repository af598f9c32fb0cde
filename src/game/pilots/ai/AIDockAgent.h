#pragma once

#include "game/pilots/ai/AIAgent.h"

class icDockPort;
class iiSim;

/// Docks its ship with the order's target. It picks and reserves a pair of free, compatible dock ports, one of
/// its own ship and one of the target's, flies to the target's outer marker, lines up on an imaginary beanstalk
/// rising from the target port along the port's axis, climbs down it while turning to the port's attitude, and
/// asks the port to dock. For the last metres it may switch its ship's collisions off; it gives them back
/// whenever it ends.
class icAIDockAgent : public icAIAgent {
public:
    enum eState : uint32_t {
        ChoosePorts = 0,
        HeadForOuterMarker = 1,
        ApproachOuterMarker = 2,
        LineUp = 3,
        Descend = 4,
        FinalApproach = 5,
        Hold = 6,  ///< Has no work of its own.
        Docking = 7,
    };

    /// The agents' bits of the data's order flags, as this agent reads them.
    enum eOrderFlags : uint32_t {
        /// The order names the ports: the own port in m_ship_group, the target's in m_target_group.
        PortsNamed = 0x1,
        /// An automatically chosen pair is reserved at once.
        ReserveAtOnce = 0x2,
    };

    static constexpr float m_min_beanstalk_height = 100;
    static constexpr float m_max_beanstalk_height = 5000;
    static constexpr float m_min_cargo_pod_beanstalk = 500;
    static constexpr float m_clearance_factor = 1.2f;
    static constexpr float m_final_floor_min = 50;
    static constexpr float m_final_floor_max = 200;
    static constexpr float m_hold_cap = 50;
    /// Lifted along the port's axis before the alignment is measured, so that a port on the axis is aligned.
    static constexpr float m_alignment_lift = 3;
    static constexpr float m_full_alignment = 0.99f;
    static constexpr float m_descent_alignment = 0.9f;
    /// Below this the final approach lines up again.
    static constexpr float m_lost_alignment = 0.2f;
    /// The ports named by an order are read again at most this often.
    static constexpr uint32_t m_max_port_tries = 2;
    static constexpr float m_tolerable_angle = 0.034906585f;  ///< 2 degrees.

    explicit icAIDockAgent(const icAIOrder& order, icAIPilot* pilot);
    icAIDockAgent(const icAIDockAgent&) = default;
    icAIDockAgent& operator=(const icAIDockAgent&) = default;
    /// Gives the collisions back and frees a reservation that did not dock.
    ~icAIDockAgent() override;

    eAgentReturnCode Think(float seconds) override;
    const FcString& Name() const override { return m_name; }

    icDockPort* OwnPort() const { return m_p_own_port; }
    icDockPort* TargetPort() const { return m_p_target_port; }
    float BeanstalkHeight() const { return m_beanstalk_height; }
    float Alignment() const { return m_alignment; }
    float Clearance() const { return m_clearance; }

protected:
    icDockPort* ValidateAsFree(uint32_t id) const;
    bool ValidDockPortPointer(const icDockPort* port, const iiSim& sim) const;
    bool ValidatePortInformation(icAITarget::cData::eFlags which, iiSim* a, icDockPort*& a_port, icDockPort*& b_port,
                                 iiSim* b);
    /// Where the ship's centre should be now, from the target port's sim in that sim's axes.
    FcGenericVector<float> WorldTargetPositionOffset();
    void SetBeanstalkHeight();
    void LogNoCompatiblePorts() const;
    void ResetCollideFlag();

private:
    static bool TolerableAngle(float angle);
    bool IsAutopilot() const;
    /// The last step of a failed think: collisions back, finished.
    eAgentReturnCode GiveUp();
    eAgentReturnCode ChoosePortsStep();
    void HeadForOuterMarkerStep();
    void LineUpStep();
    eAgentReturnCode DescendStep();
    void FinalApproachStep();
    eAgentReturnCode DockingStep();

    static const FcString m_name;

    icDockPort* m_p_own_port = nullptr;
    icDockPort* m_p_target_port = nullptr;
    float m_alignment = 0;
    float m_port_distance_squared = 0;
    float m_beanstalk_height = 0;
    float m_offset_length = 0;
    uint32_t m_tries = 0;
    bool m_collide = true;  ///< The ship took part in collisions when the agent was made.
    bool m_compatible = true;
    float m_clearance = 0;
};
