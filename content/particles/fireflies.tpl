/ fireflies: little lights that drift up over the evening meadow /
ADD VolumnEmitter Emitter
ADD SimpleKiller Killer
ADD PointRender2D Renderer
ADD SimpleForce Action
ADD FadeIn Action
ADD SimpleDecay Action
DATA Size 14
DATA Texture "Resource\Particles\glow.pic"
DATA SrcBlend 5
DATA DestBlend 2
DATA EmitterDir 0.25 -1 0
DATA EmitterUp 0 0 -1
DATA EmitterSize 180 0 50
DATA EmitTimer -1
DATA EmitCount 2
DATA Damping 0
DATA Mass 0
DATA ParticleSize 2.5
DATA SizeFuzzy 2.3
DATA Age 2.6
DATA DecayLimit 0.5
DATA Speed 0.12
DATA SpeedFuzzy 0.37
DATA InitColor 250 255 150
DATA FinalColor 170 255 90
