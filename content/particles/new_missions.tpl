/ new_missions: a gentle twinkle around a mission that has just opened, while the map shows /
ADD VolumnEmitter Emitter
ADD SimpleKiller Killer
ADD PointRender2D Renderer
ADD SimpleForce Action
ADD FadeIn Action
ADD SimpleDecay Action
DATA Size 30
DATA Texture "Resource\Particles\star.pic"
DATA SrcBlend 5
DATA DestBlend 2
DATA EmitterDir 0 -1 0
DATA EmitterUp 0 0 -1
DATA EmitterSize 52 0 30
DATA EmitTimer 140
DATA EmitCount 2
DATA Damping 0
DATA Mass 0
DATA ParticleSize 4
DATA SizeFuzzy 4.3
DATA Age 0.9
DATA DecayLimit 0.5
DATA Speed 0.4
DATA SpeedFuzzy 0.37
DATA InitColor 190 240 255
DATA FinalColor 255 255 255
