/ chimney: a puff of smoke rising from a chimney and drifting with the wind /
ADD ConeEmitter Emitter
ADD SimpleKiller Killer
ADD PointRender2D Renderer
ADD SimpleForce Action
ADD Gravity Action
ADD SimpleDecay Action
DATA Size 12
DATA Texture "Resource\Particles\puff.pic"
DATA SrcBlend 5
DATA DestBlend 6
DATA EmitterDir 0.35 -1 0
DATA EmitterUp 0 0 -1
DATA EmitterSize 0.6 0 0
DATA EmitTimer -1
DATA EmitCount 1
DATA Damping 0.004
DATA Mass 70
DATA ParticleSize 5
DATA SizeFuzzy 4.3
DATA Age 3.2
DATA DecayLimit 0.9
DATA Speed 0.25
DATA SpeedFuzzy 0.37
DATA InitColor 235 235 235
DATA FinalColor 190 195 200
